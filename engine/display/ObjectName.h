#pragma once

#include <iosfwd>
#include <string>

namespace eng {

class DisplayObject;

// A display object's name. Assigning it is the name's setter: it keeps the NameIndex current,
// so that lookups by name need not walk the tree. Reads as the std::string it holds.
class ObjectName {
  public:
    explicit ObjectName(DisplayObject& owner) : _owner(owner) {}
    ~ObjectName();
    ObjectName(const ObjectName&) = delete;
    ObjectName& operator=(const ObjectName& other) { return *this = other._value; }
    ObjectName& operator=(std::string value);
    ObjectName& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return _value; }
    operator const std::string&() const { return _value; }
    bool empty() const { return _value.empty(); }
    const char* c_str() const { return _value.c_str(); }
    std::string::size_type rfind(const std::string& s, std::string::size_type pos) const {
        return _value.rfind(s, pos);
    }

    friend bool operator==(const ObjectName& a, const std::string& b) { return a._value == b; }
    friend bool operator==(const ObjectName& a, const char* b) { return a._value == b; }
    friend bool operator==(const ObjectName& a, const ObjectName& b) {
        return a._value == b._value;
    }
    friend std::string operator+(const std::string& a, const ObjectName& b) { return a + b._value; }
    friend std::string operator+(const char* a, const ObjectName& b) { return a + b._value; }
    friend std::string operator+(const ObjectName& a, const std::string& b) { return a._value + b; }
    friend std::string operator+(const ObjectName& a, const char* b) { return a._value + b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectName& n);

  private:
    DisplayObject& _owner;
    std::string _value;
};

}  // namespace eng
