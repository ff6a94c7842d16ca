/*
 * Builds and changes the compound trace values. A list fills _items alone; an object fills _keys
 * and _items side by side, so a key and its value share an index and both must grow together.
 */
#include "engine/runner/TraceValue.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

bool TraceValue::isPair() const {
    return _type == Type::List && _items.size() == 2 && _items[0]._type == Type::String;
}

TraceValue::TraceValue(std::initializer_list<TraceValue> init) {
    // An empty init passes all_of and so becomes an object without keys. {{"w", 3}, {"h", 4}}
    // gives the keys w, h and the items 3, 4, while {1, 2} stays a list.
    const bool object =
        std::all_of(init.begin(), init.end(), [](const TraceValue& v) { return v.isPair(); });
    if (!object) {
        _type = Type::List;
        _items.assign(init.begin(), init.end());
        return;
    }
    _type = Type::Object;
    for (const TraceValue& pair : init) {
        const std::string& key = pair._items[0]._text;
        // The first of two same keys stands, as in a JSON object built from a list.
        if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) continue;
        _keys.push_back(key);
        _items.push_back(pair._items[1]);
    }
}

TraceValue TraceValue::fromJson(std::string text) {
    TraceValue v(Type::Json);
    v._text = std::move(text);
    return v;
}

TraceValue& TraceValue::set(const std::string& key, TraceValue value) {
    // A null value takes its kind from the first call: an object here, a list in push().
    if (_type == Type::Null) _type = Type::Object;
    if (_type != Type::Object)
        throw std::logic_error("trace value: set on a value that is no object");
    const auto at = std::find(_keys.begin(), _keys.end(), key);
    if (at != _keys.end()) {
        // Replaced in place, so the key keeps its position in the order.
        _items[static_cast<std::size_t>(at - _keys.begin())] = std::move(value);
    } else {
        _keys.push_back(key);
        _items.push_back(std::move(value));
    }
    return *this;
}

void TraceValue::push(TraceValue value) {
    if (_type == Type::Null) _type = Type::List;
    if (_type != Type::List) throw std::logic_error("trace value: push on a value that is no list");
    _items.push_back(std::move(value));
}

}  // namespace eng
