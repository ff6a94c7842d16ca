#pragma once

#include <memory>
#include <string>

#include "game/util/Singleton.h"

namespace eng {
class Extension;
}

namespace lumo {

// Gate to the device-services extension. Without the extension every call answers nothing.
class ContactMgr : public Singleton<ContactMgr> {
  public:
    static constexpr const char* EXTENSION_ID = "com.zem.ContactMgr";

    using Singleton<ContactMgr>::getInstance;
    // A second construction throws std::logic_error with the singleton notice.
    ContactMgr();
    ~ContactMgr();

    int getDp();
    std::string toastMsg(const std::string& msg);
    std::string mediaScan(const std::string& file);
    std::string shareImage(const std::string& fileurl, const std::string& popName,
                           const std::string& subject = "", const std::string& content = "");
    bool isInstalledApp(const std::string& pakage_name);
    bool isRunningApp(const std::string& pakage_name);
    bool startApp(const std::string& pakage_name);

    bool hasContext() const { return _context != nullptr; }
    // Opens the extension again (tests swap the registered stand-in).
    void reopen();

  private:
    std::unique_ptr<eng::Extension> _context;
};

}  // namespace lumo
