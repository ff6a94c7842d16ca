#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// An alert the engine draws itself on the classic layer, where the platform has no dialog of its
// own to show (the web page): title, message and buttons over the dimmed game, which takes no
// touches meanwhile. One at a time; a new one replaces the one open.
class AlertBox {
  public:
    static void open(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons, std::function<void(int)> pressed);
    static void close();
    static bool isOpen();
};

}  // namespace eng
