#pragma once

#include <string>
#include <vector>

namespace eng {

class DisplayObject;

// Every display object that has a name, by name, kept by ObjectName's setter: a lookup costs
// the few objects of that name, not a walk over the whole tree. UI thread only.
class NameIndex {
  public:
    static void add(DisplayObject& obj, const std::string& name);
    static void remove(DisplayObject& obj, const std::string& name);
    // Every object of this name, in no order (attached or not).
    static const std::vector<DisplayObject*>& named(const std::string& name);
    // The objects of this name at or below `root`, depth first as a walk would meet them.
    static std::vector<DisplayObject*> below(const DisplayObject& root, const std::string& name);
};

}  // namespace eng
