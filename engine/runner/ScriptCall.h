#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runner/ScriptHost.h"

namespace eng {

class Script;

// One command being run: its checked arguments, the host, and ways to wait or schedule steps.
class ScriptCall {
  public:
    ScriptCall(Script& script, ScriptHost& host, const std::vector<std::string>& args, int line)
        : _script(script), _host(host), _args(args), _line(line) {}

    ScriptHost& host() { return _host; }
    int line() const { return _line; }
    size_t count() const { return _args.size(); }
    bool has(size_t i) const { return i < _args.size(); }
    const std::string& text(size_t i) const;
    double number(size_t i) const;
    int integer(size_t i) const;

    // The next command runs after this many frames (0 = at once).
    void waitFrames(int frames);
    // Seconds of virtual time, rounded up to whole frames.
    void waitSeconds(double seconds);
    // Runs `step` after `frames` more frames, before the next command (steps keep their order).
    void after(int frames, std::function<void()> step);

    // Ends the script after this command.
    void stop();

    [[noreturn]] void fail(const std::string& message) const;

  private:
    Script& _script;
    ScriptHost& _host;
    const std::vector<std::string>& _args;
    int _line;
};

}  // namespace eng
