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
    // Whether a depth-first walk of the tree that holds both meets `a` before `b`: a parent
    // before its children, an earlier child's subtree before a later one's.
    static bool precedes(const DisplayObject& a, const DisplayObject& b);
};

}  // namespace eng
