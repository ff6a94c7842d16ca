#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lumo {

// Reads one member of a server record the way the game's records take it: tolerant of missing
// members and wrong types, never throwing.
class JsonField {
  public:
    // Text member; a number or a boolean is written as text, anything else gives "".
    static std::string text(const nlohmann::json& record, const char* key);
    // A number or numeric text ("1.3", " 2 "); anything else, and non-finite values, NaN.
    static double real(const nlohmann::json& record, const char* key);
    // real() truncated towards zero; NaN or out of range gives the fallback.
    static int integer(const nlohmann::json& record, const char* key, int fallback = 0);
    // The member when it is an array, else an empty array.
    static const nlohmann::json& list(const nlohmann::json& record, const char* key);
    static bool has(const nlohmann::json& record, const char* key);
    // text() of each key into the field that follows it: texts(json, r, "code", &R::code, ...).
    template <typename Record, typename... More>
    static void texts(const nlohmann::json& record, Record& into, const char* key,
                      std::string Record::*field, More... more) {
        into.*field = text(record, key);
        if constexpr (sizeof...(more) > 0) texts(record, into, more...);
    }
    // Whole text read as a finite number, else NaN.
    static double parseReal(const std::string& text);
};

}  // namespace lumo
