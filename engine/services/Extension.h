#pragma once

#include <string>
#include <vector>

#include "engine/services/ExtensionValue.h"

namespace eng {

// A native extension context: synchronous calls by function name, answered on the UI thread.
class Extension {
  public:
    virtual ~Extension() = default;
    virtual ExtensionValue call(const std::string& function,
                                const std::vector<ExtensionValue>& args) = 0;
};

}  // namespace eng
