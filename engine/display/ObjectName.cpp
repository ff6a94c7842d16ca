/*
 * Keeps an object's NameIndex entry in step with its name, through every assignment and until
 * destruction.
 */
#include "engine/display/ObjectName.h"

#include <ostream>

#include "engine/display/NameIndex.h"

namespace eng {

ObjectName::~ObjectName() {
    NameIndex::remove(_owner, _value);
}

ObjectName& ObjectName::operator=(std::string value) {
    if (value == _value) return *this;
    // The index finds the entry by the old name, so removal precedes the move.
    NameIndex::remove(_owner, _value);
    _value = std::move(value);
    NameIndex::add(_owner, _value);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectName& n) {
    return out << n.str();
}

}  // namespace eng
