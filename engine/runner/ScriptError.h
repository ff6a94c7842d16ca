#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A script that cannot be read or a command that failed; line 0 when no line is known yet.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message, int line = 0)
        : std::runtime_error(line > 0 ? "script line " + std::to_string(line) + ": " + message
                                      : message),
          _line(line),
          _message(message) {}

    int line() const { return _line; }
    const std::string& message() const { return _message; }

  private:
    int _line;
    std::string _message;
};

}  // namespace eng
