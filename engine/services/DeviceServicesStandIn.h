#pragma once

#include <set>
#include <string>

#include "engine/services/Extension.h"

namespace eng {

// Desktop form of the device-services extension: the density from the display, a real toast,
// traced gallery and share requests, and app checks that answer from a settable set (empty on
// the desktop, where no other app of ours is installed).
class DeviceServicesStandIn : public Extension {
  public:
    static constexpr const char* ID = "com.zem.ContactMgr";

    ExtensionValue call(const std::string& function,
                        const std::vector<ExtensionValue>& args) override;

    // Tests and scripts say which packages count as installed, running, launchable.
    static std::set<std::string>& installedApps();
    static std::set<std::string>& runningApps();
};

}  // namespace eng
