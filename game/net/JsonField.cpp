#include "game/net/JsonField.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/NumberText.h"

namespace lumo {

namespace {
// The pointer leads into the record itself, so it is valid only while the record lives unchanged.
const nlohmann::json* member(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

bool JsonField::has(const nlohmann::json& record, const char* key) {
    return member(record, key) != nullptr;
}

std::string JsonField::text(const nlohmann::json& record, const char* key) {
    const auto* m = member(record, key);
    if (!m) return "";
    if (m->is_string()) return m->get<std::string>();
    // 12 becomes "12" and true becomes "true".
    if (m->is_number() || m->is_boolean()) return m->dump();
    return "";
}

double JsonField::parseReal(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return kNaN;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    auto value = eng::NumberText::parse(std::string_view(text).substr(begin, end - begin));
    if (!value || !std::isfinite(*value)) return kNaN;
    return *value;
}

double JsonField::real(const nlohmann::json& record, const char* key) {
    const auto* m = member(record, key);
    if (!m) return kNaN;
    if (m->is_number()) {
        double v = m->get<double>();
        return std::isfinite(v) ? v : kNaN;
    }
    if (m->is_string()) return parseReal(m->get<std::string>());
    return kNaN;
}

int JsonField::integer(const nlohmann::json& record, const char* key, int fallback) {
    double v = real(record, key);
    // The bounds are those of the truncated value: 2147483647.9 still fits as 2147483647, while
    // 2147483648 would overflow the cast, which is undefined behaviour.
    if (std::isnan(v) || v >= 2147483648.0 || v <= -2147483649.0) return fallback;
    return static_cast<int>(v);
}

const nlohmann::json& JsonField::list(const nlohmann::json& record, const char* key) {
    // Static because a reference is returned, and a local array would be gone by then. A list that
    // is found is a reference into the record, not a copy.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto* m = member(record, key);
    return m && m->is_array() ? *m : empty;
}

}  // namespace lumo
