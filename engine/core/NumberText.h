#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Decimal text of doubles, the same on every platform: the web's C++ library has no
// floating-point to_chars / from_chars.
class NumberText {
  public:
    // The shortest text that reads back as the same double, as to_chars gives it ("0.1", "1e+22").
    static std::string shortest(double value);
    // The same digits without an exponent ("0.000012", "120").
    static std::string fixed(double value);
    // A whole decimal number as from_chars reads one: an optional '-', digits with an optional
    // fraction and exponent (also "inf" and "nan"); no spaces, '+' or hexadecimal. nullopt else.
    static std::optional<double> parse(std::string_view text);
};

}  // namespace eng
