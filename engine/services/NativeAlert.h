#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The platform's alert dialog: a title, a message and one or two buttons, answered with the
// index of the button chosen. On the desktop it is the system message box; headless runs trace
// it ("alert") and leave it open until answer() (the script command "alert I").
class NativeAlert {
  public:
    using Answer = std::function<void(int button)>;

    static void show(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons, Answer answer = nullptr);
    static bool pending();
    // Presses button `button` of the open alert; false when none is open or no such button.
    static bool answer(int button);
    // Drops an open alert unanswered (a harness that ends).
    static void reset();
    static void registerScriptCommand();
};

}  // namespace eng
