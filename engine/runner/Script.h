#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runner/ScriptCall.h"
#include "engine/runner/ScriptError.h"
#include "engine/runner/ScriptHost.h"

namespace eng {

// A headless run's driver: one command a line, run frame by frame against a ScriptHost.
// Commands are checked (name, argument count and types) when the text is parsed, so a bad line
// stops the run before it starts; a command that fails while running stops it with its line.
class Script {
  public:
    using Handler = std::function<void(ScriptCall&)>;

    // What --help says of a command: its arguments' names (one a signature letter; optional ones
    // in brackets) and one line on what it does.
    struct Help {
        std::string args;
        std::string summary;
    };
    // `signature` has one letter per argument: i integer, n number, s word; an upper-case
    // letter is optional (optional ones come last). Replaces a command of the same name.
    static void registerCommand(const std::string& name, const std::string& signature, Help help,
                                Handler handler);
    static bool hasCommand(const std::string& name);
    struct Usage {
        std::string usage;  // the name and its arguments
        std::string summary;
    };
    // Every command, for --help.
    static std::vector<Usage> commandUsages();

    // Throws ScriptError with the line number of the first bad line.
    static Script parse(const std::string& text);
    // A file, or standard input for "-".
    static Script load(const std::string& path);

    enum class State { Running, Finished };
    // Called once per frame before input and time advance; runs commands until one waits.
    State update(ScriptHost& host);
    bool finished() const { return _finished; }
    size_t commandCount() const { return _commands.size(); }

  private:
    friend class ScriptCall;
    struct Command {
        int line;
        std::string name;
        std::vector<std::string> args;
    };
    struct Step {
        int frames;
        int line;
        std::function<void()> run;
    };
    struct Entry {
        std::string signature;
        Handler handler;
        Help help;
    };
    static std::map<std::string, Entry>& registry();
    static void checkArguments(const Command& command, const std::string& signature);

    std::vector<Command> _commands;
    size_t _next = 0;
    std::deque<Step> _steps;
    int _wait = 0;
    bool _yield = false;
    bool _finished = false;
    double _frameStep = 1.0 / 60.0;
};

}  // namespace eng
