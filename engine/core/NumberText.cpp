/*
 * Converts doubles to decimal text and back through snprintf and strtod. Both writers search for
 * the smallest precision that survives a round trip, then format with it. The parser screens the
 * start of the text first, then requires strtod to consume all of it.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// The fewest significant digits that read back as `value` (1 to 17).
int shortestPrecision(double value) {
    char buf[40];
    for (int p = 1; p < 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, value);
        if (std::strtod(buf, nullptr) == value) return p;
    }
    // 17 significant digits identify any IEEE double, so this case needs no trial.
    return 17;
}

}  // namespace

std::string NumberText::shortest(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", shortestPrecision(value), value);
    return buf;
}

std::string NumberText::fixed(double value) {
    if (!std::isfinite(value)) return shortest(value);
    const int digits = shortestPrecision(value);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // 0.000012 prints as 1.2e-05: 2 digits, exponent -5, so 6 decimals. For 120 the result is -1,
    // clamped to 0.
    const int decimals = std::max(0, digits - 1 - exponent);
    // Measured first because large values outgrow a fixed buffer: 1e300 takes 301 characters.
    std::string out(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, value)), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
    return out;
}

std::optional<double> NumberText::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text[0] == '-' ? text.substr(1) : text;
    // strtod takes more than from_chars does: leading spaces, '+' and hexadecimal.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.' ||
                          body[0] == 'i' || body[0] == 'I' || body[0] == 'n' || body[0] == 'N'))
        return std::nullopt;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return std::nullopt;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

}  // namespace eng
