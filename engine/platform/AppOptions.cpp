/*
 * Turns the words of the command line into an AppOptions value, derives the window size from it,
 * and writes the help text. Parsing makes one pass that checks each value as it is read, then a
 * second set of checks on options that depend on or exclude one another; bad input ends in
 * std::invalid_argument with a message for the user. The raw words are kept beside the parsed
 * fields, because replayArgs later filters them into the command line a recording needs. The help
 * text is partly fixed text and partly the list that the script commands register about
 * themselves.
 */
#include "engine/platform/AppOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Runtime.h"
#include "engine/runner/Script.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/PhotoPicker.h"

namespace eng {

namespace {

// Window size in pixels at scale 1. The help text spells out 480x800 on its own, so a change here
// has to be made there too.
constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;

// Accepts the value when strtod consumes all of it: "1.5s" stops at the "s" and is refused. The
// finite check matters to the callers, whose range tests have the form v <= 0 || v > 1; both
// halves are false for NaN, so "nan" would slip through them.
double toNumber(const std::string& option, const std::string& value) {
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(v))
        throw std::invalid_argument(option + " expects a number, got '" + value + "'");
    return v;
}

// The sign is tested by hand because strtoull accepts "-1" and wraps it round to the largest
// unsigned value instead of failing.
uint64_t toSeed(const std::string& option, const std::string& v) {
    char* end = nullptr;
    unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || v[0] == '-')
        throw std::invalid_argument(option + " expects a non-negative integer, got '" + v + "'");
    return seed;
}

}  // namespace

// A positive width from --size wins over the scale. Otherwise the design width is scaled and
// rounded to the nearest pixel: scale 1.5 gives 720, and 1200 for the height.
int AppOptions::windowWidth() const {
    return width > 0 ? width : static_cast<int>(std::lround(kDesignWidth * scale));
}

int AppOptions::windowHeight() const {
    return height > 0 ? height : static_cast<int>(std::lround(kDesignHeight * scale));
}

AppOptions AppOptions::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, which the parser would refuse as an
    // unknown option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

// Goes through the words once, left to right, so a repeated option keeps its last value. Tests
// that involve two options wait until the loop is over, which lets the options come in any order.
AppOptions AppOptions::parse(const std::vector<std::string>& args) {
    AppOptions o;
    o.args = args;
    bool eventsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the current option and moves i onto it, so the loop's own ++i then
        // lands on the next option. The reference a was bound before the move and still names the
        // option in error messages, while args[i] is now the value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Sets a flag and carries on, so a bad option later on the line still throws even when
            // help was asked for.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--trace") {
            o.trace = value();
        } else if (a == "--step") {
            o.step = toNumber(a, value());
            // Zero is excluded because the headless clock advances by this amount each frame and
            // would stand still.
            if (o.step <= 0 || o.step > 1)
                throw std::invalid_argument("--step must be in (0, 1] seconds");
        } else if (a == "--seed" || a == "--monkey") {
            const uint64_t seed = toSeed(a, value());
            (a == "--seed" ? o.seed : o.monkey) = seed;
        } else if (a == "--events") {
            const double n = toNumber(a, value());
            // The count is read as a double, so "1e3" is accepted as 1000 while "2.5" fails the
            // floor test. The upper limit of 1e9 keeps the cast to int in range.
            if (n < 0 || n > 1e9 || n != std::floor(n))
                throw std::invalid_argument("--events expects a count, got '" + args[i] + "'");
            o.events = static_cast<int>(n);
            eventsGiven = true;
        } else if (a == "--hang-limit") {
            o.hangLimit = toNumber(a, value());
            if (o.hangLimit < 0.1 || o.hangLimit > 3600)
                throw std::invalid_argument("--hang-limit must be in [0.1, 3600] seconds");
        } else if (a == "--quit-after") {
            o.quitAfter = toNumber(a, value());
            if (o.quitAfter <= 0 || o.quitAfter > 86400)
                throw std::invalid_argument("--quit-after must be in (0, 86400] seconds");
        } else if (a == "--record") {
            o.record = value();
        } else if (a == "--replay") {
            o.replay = value();
        } else if (a == "--scale") {
            o.scale = static_cast<float>(toNumber(a, value()));
            // The test runs on the float, against a float limit, so that "0.1" passes: as a double
            // it is slightly less than 0.1f and would be refused.
            if (o.scale < 0.1f || o.scale > 8)
                throw std::invalid_argument("--scale must be in [0.1, 8]");
        } else if (a == "--size") {
            const std::string& v = value();
            int w = 0, h = 0;
            char x = 0, rest = 0;
            std::istringstream in(v);
            // Reads number, letter, number, then tries for one more character. For "480x800" that
            // last read fails, as it must; for "480x800px" it finds the "p" and the value is
            // refused.
            if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> rest) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                throw std::invalid_argument("--size expects WxH (16..8192), got '" + v + "'");
            o.width = w;
            o.height = h;
        } else if (a == "--locale") {
            o.locale = value();
        } else if (a == "--storage") {
            o.storage = Runtime::absoluteFolder(value()).string();
        } else if (a == "--server") {
            o.server = value();
            const bool web =
                o.server.rfind("http://", 0) == 0 || o.server.rfind("https://", 0) == 0;
            if (!web || o.server.find_first_of(" \t\r\n?#") != std::string::npos)
                throw std::invalid_argument(
                    "--server expects an http:// or https:// address, got '" + o.server + "'");
            while (o.server.size() > 8 && o.server.back() == '/') o.server.pop_back();
        } else if (a == "--platform") {
            o.platform = value();
            if (o.platform != "android" && o.platform != "ios")
                throw std::invalid_argument("--platform must be android or ios, got '" +
                                            o.platform + "'");
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--trace-frames") {
            o.traceFrames = true;
        } else if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (a == "--finish-frames") {
            o.finishFrames = true;
        } else if (a == "--ads" || a == "--offerwall") {
            std::string& fill = a == "--ads" ? o.ads : o.offerwall;
            fill = value();
            if (fill != "fill" && fill != "nofill" && fill != "slow")
                throw std::invalid_argument(a + " must be fill, nofill or slow, got '" + fill +
                                            "'");
        } else if (a == "--autoplay") {
            o.autoplay = value();
            if (o.autoplay != "jajangmyeon" && o.autoplay != "tangsuyuk" && o.autoplay != "both")
                throw std::invalid_argument(
                    "--autoplay must be jajangmyeon, tangsuyuk or both, got '" + o.autoplay + "'");
        } else if (a == "--repeat") {
            const std::string& v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // A number too large for long comes back from strtol as the largest long, so the upper
            // limit refuses it as well.
            if (v.empty() || *end != '\0' || n < 1 || n > 1000)
                throw std::invalid_argument("--repeat expects a count from 1 to 1000, got '" + v +
                                            "'");
            o.repeat = static_cast<int>(n);
            // Recorded apart from the count, since a typed 1 could not otherwise be told from the
            // default, which the help gives as 1, or 2 for both dishes.
            o.repeatGiven = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
        }
    }
    // These tests ask whether a seed was given, not what it is, so "--monkey 0" counts as a monkey
    // run.
    if (eventsGiven && !o.monkey) throw std::invalid_argument("--events needs --monkey");
    if (o.monkey && !o.script.empty())
        throw std::invalid_argument("--monkey and --script cannot drive one run");
    if (!o.replay.empty() && (o.monkey || !o.script.empty()))
        throw std::invalid_argument("--replay plays a recording instead of --script or --monkey");
    // A monkey run replays from its recording alone, so its seed is the game's too.
    if (o.monkey && !o.seed) o.seed = o.monkey;
    return o;
}

// Builds the options to store with a recording: the words of this run without those that drive,
// record or place it, plus the seed in force. For "--monkey 7 --scale 2" parse has set the seed to
// 7 too, and the result is "--scale 2 --seed 7".
std::vector<std::string> AppOptions::replayArgs() const {
    // An option missing from this list is carried into the recording, so a new one that should not
    // affect a replay has to be added here.
    static const std::vector<std::string> dropped = {
        "--script", "--trace", "--storage",    "--record",   "--replay", "--monkey",
        "--events", "--seed",  "--hang-limit", "--autoplay", "--repeat", "--quit-after"};
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        // Options are words of their own; a value never starts with "--".
        const bool takesValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        if (std::find(dropped.begin(), dropped.end(), args[i]) != dropped.end()) {
            // The value has to go with its option; left behind, it would be refused as an unknown
            // option when the kept words are parsed.
            if (takesValue) ++i;
            continue;
        }
        kept.push_back(args[i]);
        if (takesValue) kept.push_back(args[++i]);
    }
    // Added from the parsed field because the typed --seed or --monkey was dropped above. A run
    // with neither gets no seed here.
    if (seed) {
        kept.push_back("--seed");
        kept.push_back(std::to_string(*seed));
    }
    return kept;
}

// The option lines are literal text, not derived from parse, so a new option or a changed limit
// has to be written in both places.
std::string AppOptions::helpText(const std::string& program, const AppIdentity& identity) {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n"
        << "\n"
        << "Options:\n"
        << "  --help             show this text and exit\n"
        << "  --headless         run without a visible window (offscreen GL, dummy audio) on a\n"
        << "                     virtual clock that advances one step per frame\n"
        << "  --step S           virtual seconds per frame when headless (default 0.016667)\n"
        << "  --seed N           seed the random source\n"
        << "  --script FILE|-    drive the run with commands from FILE or standard input;\n"
        << "                     the run ends when the script ends\n"
        << "  --trace FILE       write one JSON line per observable effect\n"
        << "  --scale F          window scale of the 480x800 portrait screen (default 1)\n"
        << "  --size WxH         window size in pixels (overrides --scale)\n"
        << "  --locale ID        locale id such as ko-KR (default: from LANG / LC_ALL)\n"
        << "  --storage DIR      storage folder (default: $XDG_DATA_HOME/" << identity.dataFolder
        << ")\n"
        << "  --platform P       android (default) or ios, passed to the game\n"
        << "  --stats            show the frame statistics (logic and render ms, draw calls,\n"
        << "                     quads, texture binds, batch breaks) over the window\n"
        << "  --trace-frames     add a \"frame\" entry with those figures to the trace per frame\n"
        << "                     (its milliseconds are wall clock, the same in no two runs)\n"
        << "  --quit-after S     end the run as a closed window would, S seconds after launch\n"
        << "                     (wall clock; virtual seconds when headless)\n"
        << "  --draw-every-frame draw headless frames too, so their cost can be measured\n"
        << "  --finish-frames    wait for the GPU (glFinish) after each drawn frame, timed\n"
        << "  --ads MODE         test ads of the ad SDK: fill (ready in 0.5 s), nofill (never),\n"
        << "                     slow (ready in 8 s); default fill, nofill when headless\n"
        << "  --offerwall MODE   the same for the offerwall's full-screen ads\n"
        << "  --autoplay DISH    the game plays itself: jajangmyeon, tangsuyuk or both in turn,\n"
        << "                     from the title through every station to the ending and its\n"
        << "                     replay, by touch\n"
        << "  --repeat N         dishes the autoplay cooks in a row (default 1; 2 for both)\n"
        << "  --record FILE      write every input event with its frame, and the run's seed and\n"
        << "                     options, for --replay\n"
        << "  --replay FILE      play a recording back in place of a script: same seed, options\n"
        << "                     and input on the same frames, so the same trace (from the\n"
        << "                     same --storage as the recorded run's, emptied if it was)\n"
        << "  --monkey SEED      random taps, drags, flicks, several fingers, BACK, background\n"
        << "                     and foreground through the input path; a frame that takes more\n"
        << "                     than --hang-limit of wall time ends the run with exit code 4\n"
        << "  --events N         monkey events, then the app plays on to its goal (default 1000)\n"
        << "  --hang-limit S     wall seconds of one monkey frame that count as a hang (default "
           "5;\n"
        << "                     more on a loaded machine or under the sanitizers)\n"
        << "  --server URL       the maker's web server (default: one started inside the game\n"
        << "                     on a free local port)\n"
        << "\n"
        << "Script commands (one a line, # starts a comment; coordinates in design units):\n";
    // The dialogs' commands come with their stand-ins, which start after options are read.
    NativeAlert::registerScriptCommand();
    PhotoPicker::registerScriptCommand();
    const auto usages = Script::commandUsages();
    // The longest usage sets the column, so this loop must finish before anything is printed. With
    // usages of 5 and 12 characters the padding is 9 and 2; it is never below 2, which also keeps
    // the unsigned subtraction from wrapping.
    size_t width = 0;
    for (const auto& u : usages) width = std::max(width, u.usage.size());
    for (const auto& u : usages)
        out << "  " << u.usage << std::string(width + 2 - u.usage.size(), ' ') << u.summary << "\n";
    return out.str();
}

}  // namespace eng
