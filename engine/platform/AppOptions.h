#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Who the program is, given by the program itself: its window title and its folder under the
// user's data folder.
struct AppIdentity {
    std::string title = "engine";
    std::string dataFolder = "engine";
};

// Command line of the desktop runtime.
struct AppOptions {
    AppIdentity identity;  // not on the command line
    bool help = false;
    bool headless = false;
    std::string script;  // file, or "-" for standard input
    std::string trace;
    double step = 1.0 / 60.0;  // virtual seconds per frame when headless
    std::optional<uint64_t> seed;
    float scale = 1;
    int width = 0;  // 0: 480 x 800 times scale
    int height = 0;
    std::string locale;   // empty: from the environment
    std::string storage;  // empty: the user's data folder
    std::string platform = "android";
    bool stats = false;           // frame statistics overlay in the window
    bool traceFrames = false;     // a "frame" entry in the trace for every frame
    bool drawEveryFrame = false;  // headless frames are drawn too (benchmarks)
    bool finishFrames = false;    // wait for the GPU after each drawn frame and time the wait
    // Test-ad fill of the ad SDK and of the offerwall: "fill", "nofill", "slow"; empty: fill in
    // a window, nofill headless.
    std::string ads;
    std::string offerwall;
    std::string autoplay;  // empty, "jajangmyeon" or "tangsuyuk": the delegate plays itself
    int repeat = 1;
    bool repeatGiven = false;        // "both" cooks one of each unless told how many
    std::string record;              // input recording to write
    std::string replay;              // input recording to play instead of a script
    std::optional<uint64_t> monkey;  // seed of random input
    int events = 1000;               // monkey events
    double hangLimit = 5;            // wall seconds of one monkey frame that count as a hang
    // Seconds after which the run ends as if its window were closed (since launch on the wall
    // clock; virtual seconds when headless); 0: never.
    double quitAfter = 0;
    std::vector<std::string> args;  // as given, for recordings

    // The arguments a recording keeps: those that shape the run, not where its files go nor
    // what drives it.
    std::vector<std::string> replayArgs() const;
    std::string server;  // empty: the game's embedded server

    int windowWidth() const;
    int windowHeight() const;

    // Throws std::invalid_argument with a message naming the bad option.
    static AppOptions parse(const std::vector<std::string>& args);
    static AppOptions parse(int argc, char** argv);
    static std::string helpText(const std::string& program, const AppIdentity& identity);
};

}  // namespace eng
