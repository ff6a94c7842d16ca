/*
 * Parses a line-based script into commands, then plays them frame by frame against a ScriptHost.
 * One table for the whole process maps a command's name to its signature, handler and help; parse
 * checks every command against it, so a command has to be registered before a script that uses it
 * is parsed. An update first counts down a pending wait, then runs scheduled steps, and takes the
 * next command only when no step is left, going on within the frame until something has to wait.
 * Handlers reach the host through their ScriptCall and fail by throwing.
 */
#include "engine/runner/Script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runner/Trace.h"
#include "engine/textures/BitmapData.h"

namespace eng {

namespace {

// strtol stops at the first character it cannot use, so "12x" leaves `end` on the x and fails; a
// value too large for a long is caught through errno, which must be cleared first.
bool isInteger(const std::string& s) {
    char* end = nullptr;
    errno = 0;
    std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// The isfinite test turns away "inf" and "nan", which strtod accepts, and overflow such as 1e999,
// which it returns as infinity.
bool isNumber(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(v);
}

// Replaces the file's content. The exception carries no script line; update adds the one of the
// command that was running.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    if (!out || !(out << text << '\n')) throw std::runtime_error("cannot write " + path);
}

// Commands that only look at the run: a recording keeps them, and its replay looks again.
bool observes(const std::string& name) {
    // Matched by name only: a new command that merely looks at the run has to be added here, or
    // update will not announce it to the host.
    return name == "screenshot" || name == "expectPixel" || name == "find" || name == "names" ||
           name == "dump";
}

// Touch id of tap and drag: the mouse's.
constexpr int kPointerId = 0;

using AddCommand =
    std::function<void(const std::string&, const std::string&, Script::Help, Script::Handler)>;

// Named arguments that disagree with the signature would make --help lie.
void checkHelp(const std::string& name, const std::string& signature, const Script::Help& help) {
    // Help without argument names is allowed; commandUsages then derives them from the signature.
    if (help.args.empty()) return;
    std::istringstream words(help.args);
    size_t count = 0;
    // Words are split at blanks, so "FILE X Y RRGGBB [TOL]" counts 5, matching the five letters of
    // "siisI"; an argument's name must not contain a space.
    for (std::string word; words >> word;) ++count;
    if (count != signature.size())
        throw std::logic_error("script command '" + name + "': arguments '" + help.args +
                               "' do not match its signature '" + signature + "'");
}

// Handlers read their required arguments without testing for them, because checkArguments has
// already verified count and types; only optional ones need has().
void registerBuiltins(const AddCommand& add) {
    add("wait", "n", {"S", "let S seconds of virtual time pass"},
        [](ScriptCall& c) { c.waitSeconds(c.number(0)); });
    add("frames", "i", {"N", "let N frames pass"},
        [](ScriptCall& c) { c.waitFrames(c.integer(0)); });
    // Builds one handler per phase; the arguments follow the signature "inn": touch id, x, y.
    auto touchCommand = [](TouchPhase phase) {
        return [phase](ScriptCall& c) {
            c.host().touch(c.integer(0), phase, static_cast<float>(c.number(1)),
                           static_cast<float>(c.number(2)));
        };
    };
    add("down", "inn", {"ID X Y", "touch ID begins at X Y (the path of real input)"},
        touchCommand(TouchPhase::Began));
    add("move", "inn", {"ID X Y", "touch ID moves to X Y"}, touchCommand(TouchPhase::Moved));
    add("up", "inn", {"ID X Y", "touch ID ends at X Y"}, touchCommand(TouchPhase::Ended));
    add("tap", "nn", {"X Y", "down, and up one frame later"}, [](ScriptCall& c) {
        float x = static_cast<float>(c.number(0)), y = static_cast<float>(c.number(1));
        ScriptHost& host = c.host();
        host.touch(kPointerId, TouchPhase::Began, x, y);
        // The step runs after this handler has returned and its ScriptCall is gone, so it captures
        // the host and copies of the coordinates, never `c`.
        c.after(1, [&host, x, y] { host.touch(kPointerId, TouchPhase::Ended, x, y); });
    });
    add("drag", "nnnni", {"X1 Y1 X2 Y2 N", "down, N moves one frame apart, up"}, [](ScriptCall& c) {
        float x1 = static_cast<float>(c.number(0)), y1 = static_cast<float>(c.number(1));
        float x2 = static_cast<float>(c.number(2)), y2 = static_cast<float>(c.number(3));
        int n = c.integer(4);
        // Checked before the touch begins, so a refused drag leaves no finger down; n is also the
        // divisor below.
        if (n < 1) c.fail("drag needs at least 1 move, got " + std::to_string(n));
        ScriptHost& host = c.host();
        host.touch(kPointerId, TouchPhase::Began, x1, y1);
        for (int i = 1; i <= n; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(n);
            float x = x1 + (x2 - x1) * f, y = y1 + (y2 - y1) * f;
            // A step's delay counts from the moment it reaches the front of the queue, so a delay
            // of 1 for each spaces them one frame apart. From x 0 to 100 with N = 4, the moves
            // land on 25, 50, 75 and 100, and the touch ends at 100 one frame later, five frames
            // after it began.
            c.after(1, [&host, x, y] { host.touch(kPointerId, TouchPhase::Moved, x, y); });
        }
        c.after(1, [&host, x2, y2] { host.touch(kPointerId, TouchPhase::Ended, x2, y2); });
    });
    add("back", "", {"", "the BACK key"}, [](ScriptCall& c) { c.host().back(); });
    add("deactivate", "", {"", "to the background"},
        [](ScriptCall& c) { c.host().setActive(false); });
    add("activate", "", {"", "back to the foreground"},
        [](ScriptCall& c) { c.host().setActive(true); });
    add("screenshot", "s", {"FILE", "both layers as a PNG of the window's pixels"},
        [](ScriptCall& c) {
            // The trace line follows the call, so a screenshot that throws leaves none.
            c.host().screenshot(c.text(0));
            Trace::emit("screenshot", {{"file", c.text(0)}});
        });
    // Checks a saved picture, so a script can prove what a screenshot shows.
    add("expectPixel", "siisI",
        {"FILE X Y RRGGBB [TOL]", "fails unless the picture's pixel matches (TOL default 8)"},
        [](ScriptCall& c) {
            auto picture = BitmapData::load(c.text(0));
            if (!picture) c.fail("cannot read picture " + c.text(0));
            const int x = c.integer(1), y = c.integer(2);
            char* end = nullptr;
            // text() returns a reference, so `end` still points into the argument when the next
            // line reads it.
            const uint32_t want = static_cast<uint32_t>(std::strtoul(c.text(3).c_str(), &end, 16));
            if (c.text(3).size() != 6 || *end != '\0') c.fail("'" + c.text(3) + "' is not RRGGBB");
            const int tolerance = c.has(4) ? c.integer(4) : 8;
            // Tested before the pixel is read; for a picture 100 wide, x may be 0 to 99.
            if (x < 0 || y < 0 || x >= picture->width() || y >= picture->height())
                c.fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside " +
                       c.text(0));
            // Drops the top byte, leaving the same 24 bits that RRGGBB spells.
            const uint32_t got = picture->getPixel32(x, y) & 0xFFFFFF;
            for (int shift : {16, 8, 0}) {
                // Each channel is compared on its own, as signed ints so that a darker pixel gives
                // a negative difference instead of wrapping. With tolerance 8, wanted 80 against
                // found 78 (hex) differs by -8 and passes; found 77 fails.
                const int d = static_cast<int>((got >> shift) & 0xFF) -
                              static_cast<int>((want >> shift) & 0xFF);
                if (std::abs(d) > tolerance) {
                    char text[96];
                    std::snprintf(text, sizeof text, "pixel (%d, %d) of %s is %06X, expected %06X",
                                  x, y, c.text(0).c_str(), got, want);
                    c.fail(text);
                }
            }
        });
    add("find", "s", {"NAME", "prints each object of that name: bounds, visibility (JSON)"},
        [](ScriptCall& c) {
            const std::string matches = c.host().find(c.text(0)).dump();
            std::cout << matches << std::endl;
            // fromJson puts the matches into the trace line as an array; passed as a plain string
            // they would appear as quoted text.
            Trace::emit("find", {{"name", c.text(0)}, {"matches", TraceValue::fromJson(matches)}});
        });
    // The names `find` can look for: every named object shown now, on both layers, once each.
    add("names", "", {"", "prints every name that find can look for, as shown now"},
        [](ScriptCall& c) {
            nlohmann::json names = nlohmann::json::array();
            std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
                // A hidden object hides everything below it, so its whole subtree is skipped; a
                // node without the field counts as visible.
                if (!node.value("visible", true)) return;
                const std::string name = node.value("name", "");
                // The linear search keeps names in the order they are first met, which a set would
                // not.
                if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
                // Tested first because operator[] on a const json must not be given a missing key.
                if (node.contains("children"))
                    for (const auto& child : node["children"]) walk(child);
            };
            // Held in a local because items() only refers to the json it is called on; a temporary
            // would be destroyed before the loop ran.
            const nlohmann::json layers = c.host().dump();
            for (const auto& [layer, tree] : layers.items()) walk(tree);
            std::cout << names.dump() << std::endl;
        });
    add("dump", "S", {"[FILE]", "the display trees as JSON"}, [](ScriptCall& c) {
        // The first dump() asks the host for the trees, the second turns them into text indented
        // by 2.
        std::string tree = c.host().dump().dump(2);
        if (c.has(0))
            writeText(c.text(0), tree);
        else
            std::cout << tree << std::endl;
    });
    add("quit", "", {"", "ends the run (the run also ends with the script)"}, [](ScriptCall& c) {
        c.host().quit();
        c.stop();
    });
}

}  // namespace

// Built on first use, so registerCommand works even from another file's static initialiser. The
// built-ins go into the local map `e` through a callback: calling registerCommand here would enter
// registry() again while its static is still being initialised.
std::map<std::string, Script::Entry>& Script::registry() {
    static std::map<std::string, Entry> entries = [] {
        std::map<std::string, Entry> e;
        registerBuiltins(
            [&e](const std::string& name, const std::string& sig, Help help, Handler h) {
                checkHelp(name, sig, help);
                e[name] = {sig, std::move(h), std::move(help)};
            });
        return e;
    }();
    return entries;
}

void Script::registerCommand(const std::string& name, const std::string& signature, Help help,
                             Handler handler) {
    // Must come before the assignment, so that a mismatch throws with the table unchanged and
    // `help` not yet moved from.
    checkHelp(name, signature, help);
    registry()[name] = {signature, std::move(handler), std::move(help)};
}

bool Script::hasCommand(const std::string& name) {
    return registry().count(name) > 0;
}

// The map is sorted, so commands come out in alphabetical order.
std::vector<Script::Usage> Script::commandUsages() {
    std::vector<Usage> usages;
    for (const auto& [name, entry] : registry()) {
        std::string usage = name;
        if (!entry.help.args.empty()) {
            usage += " " + entry.help.args;
        } else {
            // Without argument names the letters stand in: "iS" gives " INT [WORD]".
            for (char c : entry.signature) {
                const bool optional = std::isupper(static_cast<unsigned char>(c));
                const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const char* word = kind == 'i' ? "INT" : kind == 'n' ? "NUM" : "WORD";
                usage += optional ? std::string(" [") + word + "]" : std::string(" ") + word;
            }
        }
        usages.push_back({usage, entry.help.summary});
    }
    return usages;
}

// The leading lower-case letters are the required arguments. For "siisI" that is 4 of 5, so the
// message reads "takes 4 to 5"; for "nn" it is just "takes 2".
void Script::checkArguments(const Command& command, const std::string& signature) {
    size_t required = 0;
    while (required < signature.size() &&
           std::islower(static_cast<unsigned char>(signature[required])))
        ++required;
    const size_t got = command.args.size();
    if (got < required || got > signature.size()) {
        std::string expected = required == signature.size() ? std::to_string(required)
                                                            : std::to_string(required) + " to " +
                                                                  std::to_string(signature.size());
        throw ScriptError(
            "'" + command.name + "' takes " + expected + " argument(s), got " + std::to_string(got),
            command.line);
    }
    // Walks only the arguments given, so omitted optional ones are not checked. Words (s) accept
    // anything.
    for (size_t i = 0; i < got; ++i) {
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(signature[i])));
        const std::string& arg = command.args[i];
        if (kind == 'i' && !isInteger(arg))
            throw ScriptError("'" + arg + "' is not an integer", command.line);
        if (kind == 'n' && !isNumber(arg))
            throw ScriptError("'" + arg + "' is not a number", command.line);
    }
}

Script Script::parse(const std::string& text) {
    Script script;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        // Blank and comment lines count too, so reported numbers match the text.
        ++line;
        std::istringstream words(lineText);
        Command command{line, {}, {}};
        std::string word;
        while (words >> word) {
            // A # starts a comment only at the beginning of a word: "a#b" stays whole, while "#b"
            // drops the rest of the line. There is no quoting, so an argument can hold neither
            // blanks nor a leading #.
            if (word[0] == '#') break;
            if (command.name.empty())
                command.name = word;
            else
                command.args.push_back(word);
        }
        if (command.name.empty()) continue;
        auto it = registry().find(command.name);
        if (it == registry().end())
            throw ScriptError("unknown command '" + command.name + "'", line);
        checkArguments(command, it->second.signature);
        script._commands.push_back(std::move(command));
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(path);
        if (!in) throw ScriptError("cannot read script " + path);
        text << in.rdbuf();
    }
    return parse(text.str());
}

Script::State Script::update(ScriptHost& host) {
    // A host that reports zero or less leaves the previous step in force, 1/60 s to begin with.
    _frameStep = host.frameStep() > 0 ? host.frameStep() : _frameStep;
    while (!_finished) {
        if (_wait > 0) {
            --_wait;
            return State::Running;
        }
        if (!_steps.empty()) {
            Step& step = _steps.front();
            if (step.frames > 0) {
                // This return already lets one frame pass, hence the minus one. With frames = 3,
                // _wait becomes 2, the next two updates use it up, and the third finds frames at 0
                // and runs the step.
                _wait = step.frames - 1;
                step.frames = 0;
                return State::Running;
            }
            // Taken off the queue before it runs: pop_front ends the life of `step`, while
            // `current` keeps the function and its line for the error below.
            Step current = std::move(step);
            _steps.pop_front();
            try {
                current.run();
            } catch (const ScriptError&) {
                throw;
            } catch (const std::exception& e) {
                throw ScriptError(e.what(), current.line);
            }
            // Whatever is due next still runs in this frame, so the command after a tap starts in
            // the same frame as the tap's release.
            continue;
        }
        // Reached only with no wait and no steps left, so a script ending in a drag finishes after
        // the drag's last step.
        if (_next >= _commands.size()) {
            _finished = true;
            break;
        }
        const Command& command = _commands[_next++];
        if (observes(command.name)) {
            // Rebuilt from the parsed words: single spaces, no trailing comment. The host hears of
            // it before the handler runs.
            std::string written = command.name;
            for (const std::string& arg : command.args) written += " " + arg;
            host.observed(written);
        }
        ScriptCall call(*this, host, command.args, command.line);
        // Cleared for each command, so that only a request made by this handler ends the frame.
        _yield = false;
        try {
            registry().at(command.name).handler(call);
        } catch (const ScriptError& e) {
            // An error that already has a line keeps it; one without is thrown again with this
            // command's, which adds the "script line N: " prefix.
            if (e.line() > 0) throw;
            throw ScriptError(e.message(), command.line);
        } catch (const std::exception& e) {
            throw ScriptError(e.what(), command.line);
        }
        if (_yield) return State::Running;
    }
    return State::Finished;
}

}  // namespace eng
