#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// A field value of a trace line: null, a boolean, a number, a string, a list or an object, written
// the way JSON reads: {{"key", value}, ...} is an object (a list whose items are all pairs led by a
// string), any other braced list is a list. It only carries values; the trace writes them.
class TraceValue {
  public:
    enum class Type { Null, Bool, Int, Unsigned, Double, String, List, Object, Json };

    TraceValue(std::nullptr_t = nullptr) {}
    // Templates, so that a pointer or an enum never turns into a boolean unnoticed.
    template <std::same_as<bool> B>
    TraceValue(B b) : _type(Type::Bool), _bool(b) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) TraceValue(I i) {
        if constexpr (std::is_signed_v<I>) {
            _type = Type::Int;
            _int = i;
        } else {
            _type = Type::Unsigned;
            _unsigned = i;
        }
    }
    template <std::floating_point F>
    TraceValue(F d) : _type(Type::Double), _double(static_cast<double>(d)) {}
    TraceValue(const char* s) : _type(Type::String), _text(s) {}
    TraceValue(std::string s) : _type(Type::String), _text(std::move(s)) {}
    TraceValue(std::string_view s) : _type(Type::String), _text(s) {}
    template <class T>
    TraceValue(const std::vector<T>& items) : _type(Type::List) {
        _items.reserve(items.size());
        for (const T& item : items) _items.emplace_back(item);
    }
    TraceValue(std::initializer_list<TraceValue> init);

    static TraceValue list() { return TraceValue(Type::List); }
    static TraceValue object() { return TraceValue(Type::Object); }
    // A value its caller already holds as JSON text (a server's answer, a query's matches).
    static TraceValue fromJson(std::string text);

    // Sets a field of an object, replacing one of the same key.
    TraceValue& set(const std::string& key, TraceValue value);
    void push(TraceValue value);

    Type type() const { return _type; }
    bool boolean() const { return _bool; }
    std::int64_t integer() const { return _int; }
    std::uint64_t unsignedInteger() const { return _unsigned; }
    double number() const { return _double; }
    // The string, or the JSON text of a fromJson value.
    const std::string& text() const { return _text; }
    // Items of a list, or values of an object in the order they were set.
    const std::vector<TraceValue>& items() const { return _items; }
    const std::vector<std::string>& keys() const { return _keys; }

  private:
    explicit TraceValue(Type type) : _type(type) {}
    bool isPair() const;

    Type _type = Type::Null;
    bool _bool = false;
    std::int64_t _int = 0;
    std::uint64_t _unsigned = 0;
    double _double = 0;
    std::string _text;
    std::vector<TraceValue> _items;
    std::vector<std::string> _keys;
};

}  // namespace eng
