#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The platform's alert dialog: a title, a message and one or two buttons, answered with the
// index of the button chosen. On the desktop it is the system message box, answered on the spot;
// headless runs trace it ("alert") and leave it open until answer() (the script command
// "alert I"). Either answer goes into the --record, and a replay gives it back the same way.
class NativeAlert {
  public:
    using Answer = std::function<void(int button)>;
    // Asks the person at the desktop while the frame waits: the chosen button, or -1 when the
    // box was closed without one.
    using Dialog = std::function<int(const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons)>;

    static void show(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons, Answer answer = nullptr);
    static bool pending();
    // Presses button `button` of the open alert; false when none is open or no such button.
    static bool answer(int button);
    // Drops an open alert unanswered (a harness that ends).
    static void reset();
    static void registerScriptCommand();
    // Who answers on the spot in place of the system message box (nullptr: the box in a window,
    // nobody headless). Tests stand in for the person at the desktop with it.
    static void setDialog(Dialog dialog);
};

}  // namespace eng
