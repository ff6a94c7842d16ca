#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/ExtensionValue.h"

namespace eng {

// A native extension context: synchronous calls by function name, answered on the UI thread, and
// status reports (a code and a level) that it sends on its own, also on the UI thread.
class Extension {
  public:
    using StatusHandler = std::function<void(const std::string& code, const std::string& level)>;

    virtual ~Extension() = default;
    virtual ExtensionValue call(const std::string& function,
                                const std::vector<ExtensionValue>& args) = 0;
    void setStatusHandler(StatusHandler handler) { _status = std::move(handler); }

  protected:
    void reportStatus(const std::string& code, const std::string& level) {
        if (_status) _status(code, level);
    }

  private:
    StatusHandler _status;
};

}  // namespace eng
