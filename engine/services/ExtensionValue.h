#pragma once

#include <string>
#include <variant>

namespace eng {

// What a native extension takes and answers: nothing, a flag, a number or a text.
using ExtensionValue = std::variant<std::monostate, bool, int, double, std::string>;

}  // namespace eng
