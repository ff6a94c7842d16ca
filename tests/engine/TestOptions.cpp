#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/platform/AppOptions.h"
#include "engine/runner/Script.h"
#include "engine/services/ExtensionRegistry.h"

using eng::AppOptions;
using eng::ExtensionRegistry;
using eng::Script;

TEST(Options, ParsesEveryOption) {
    // Flags without a value stand between options that take one, so a flag that swallowed its
    // neighbour would shift what follows. The lone dash after --script has to pass as a value
    // although it begins like an option.
    AppOptions o = AppOptions::parse({"--headless",
                                      "--script",
                                      "-",
                                      "--trace",
                                      "t.jsonl",
                                      "--step",
                                      "0.02",
                                      "--seed",
                                      "42",
                                      "--locale",
                                      "ko-KR",
                                      "--storage",
                                      "/tmp/s",
                                      "--platform",
                                      "ios",
                                      "--scale",
                                      "2",
                                      "--stats",
                                      "--trace-frames",
                                      "--draw-every-frame",
                                      "--finish-frames",
                                      "--autoplay",
                                      "tangsuyuk",
                                      "--repeat",
                                      "3",
                                      "--quit-after",
                                      "2.5",
                                      "--server",
                                      "https://games.example.com/"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.stats && o.traceFrames && o.drawEveryFrame && o.finishFrames);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.locale, "ko-KR");
    EXPECT_EQ(o.storage, "/tmp/s");
    // A relative folder is taken from the working folder, once, as it is read.
    EXPECT_EQ(AppOptions::parse({"--storage", "a/../st"}).storage,
              (std::filesystem::current_path() / "st").string());
    EXPECT_EQ(o.platform, "ios");
    EXPECT_EQ(o.autoplay, "tangsuyuk");
    EXPECT_EQ(o.repeat, 3);
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.5);
    // The slash that ended the given address is gone.
    EXPECT_EQ(o.server, "https://games.example.com");
    // No --size is given, so the default window is multiplied by the scale: 480 * 2 = 960 and 800
    // * 2 = 1600.
    EXPECT_EQ(o.windowWidth(), 960);
    EXPECT_EQ(o.windowHeight(), 1600);
}

TEST(Options, DefaultsAndWindowSize) {
    AppOptions d = AppOptions::parse(std::vector<std::string>{});
    EXPECT_FALSE(d.headless);
    EXPECT_DOUBLE_EQ(d.step, 1.0 / 60.0);
    // The seed is optional, so that no seed can be told from a seed of 0.
    EXPECT_FALSE(d.seed.has_value());
    EXPECT_EQ(d.platform, "android");
    EXPECT_FALSE(d.stats || d.traceFrames || d.drawEveryFrame || d.finishFrames);
    EXPECT_TRUE(d.autoplay.empty());
    EXPECT_EQ(d.repeat, 1);
    EXPECT_EQ(d.windowWidth(), 480);
    EXPECT_EQ(d.windowHeight(), 800);
    // --size wins over --scale.
    AppOptions s = AppOptions::parse({"--size", "600x800", "--scale", "0.5"});
    // The scale is not applied on top either: that would give 300 x 400, and the default window at
    // 0.5 would be 240 x 400.
    EXPECT_EQ(s.windowWidth(), 600);
    EXPECT_EQ(s.windowHeight(), 800);
    EXPECT_TRUE(AppOptions::parse({"--help"}).help);
}

TEST(Options, RejectsBadValuesWithTheOptionNamed) {
    // The first string of each row must be the option the message has to name, since the loop
    // searches for args[0]. Rows range from unknown options and missing values through numbers out
    // of range or with letters after them to options that exclude each other; --events 5 is a good
    // number refused for standing alone, while the recording test below passes --events together
    // with --monkey.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--script"},
        {"--step", "0"},
        {"--step", "fast"},
        {"--seed", "-1"},
        {"--seed", "12ab"},
        {"--size", "600"},
        {"--size", "600x"},
        {"--size", "0x800"},
        {"--size", "600x800x"},
        {"--scale", "0"},
        {"--platform", "pc"},
        {"--autoplay", "ramen"},
        {"--repeat", "0"},
        {"--repeat", "2x"},
        {"--monkey", "x"},
        {"--events", "5"},
        {"--events", "-1"},
        {"--hang-limit", "0"},
        {"--quit-after", "0"},
        {"--quit-after", "-1"},
        {"--monkey", "1", "--script", "s"},
        {"--replay", "r", "--monkey", "1"},
        {"--replay", "r", "--script", "s"},
    };
    for (const auto& args : bad) {
        try {
            AppOptions::parse(args);
            // Reached only when parse did not throw. An exception of another type is not caught
            // here and fails the test by leaving it.
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
        }
    }
}

TEST(Options, RecordingKeepsWhatShapesTheRunAndTheMonkeysSeedAsTheGames) {
    AppOptions o = AppOptions::parse({"--headless", "--monkey", "42", "--events", "300", "--trace",
                                      "t.jsonl", "--storage", "s", "--record", "r.rec", "--locale",
                                      "ko-KR", "--size", "600x900"});
    EXPECT_EQ(o.monkey, 42u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.events, 300);
    EXPECT_EQ(o.record, "r.rec");
    // The vectors are compared in order. What names files or drives the input (--trace, --storage,
    // --record, --monkey, --events) is left out, and the monkey's 42 comes back as --seed 42, so a
    // replay starts from the same random numbers without starting a monkey.
    EXPECT_EQ(o.replayArgs(), (std::vector<std::string>{"--headless", "--locale", "ko-KR", "--size",
                                                        "600x900", "--seed", "42"}));
    // A seed of its own wins over the monkey's.
    EXPECT_EQ(AppOptions::parse({"--seed", "5", "--monkey", "42"}).seed, 5u);
}

TEST(Options, HelpListsEveryOptionAndScriptCommand) {
    const std::string help = AppOptions::helpText("lumo-kitchen", {"Chef Lumo", "chef-lumo"});
    EXPECT_NE(help.find("$XDG_DATA_HOME/chef-lumo"), std::string::npos);  // the program's folder
    // Each word has to turn up somewhere in the text; how a command's line is laid out is the next
    // test's concern.
    for (const char* word : {"--help",
                             "--headless",
                             "--step",
                             "--seed",
                             "--script",
                             "--trace",
                             "--scale",
                             "--size",
                             "--locale",
                             "--storage",
                             "--platform",
                             "--stats",
                             "--trace-frames",
                             "--draw-every-frame",
                             "--finish-frames",
                             "--record",
                             "--replay",
                             "--monkey",
                             "--events",
                             "--hang-limit",
                             "wait",
                             "frames",
                             "down",
                             "move",
                             "up",
                             "tap",
                             "drag",
                             "back",
                             "deactivate",
                             "activate",
                             "screenshot",
                             "find",
                             "dump",
                             "quit",
                             "--autoplay",
                             "--repeat",
                             "--ads",
                             "--offerwall",
                             "--quit-after",
                             "--server"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(Options, HelpListsEveryScriptCommandTheRunningGameAccepts) {
    // Read before anything has started, as the program prints it.
    const std::string help = AppOptions::helpText("lumo-kitchen", {"Chef Lumo", "chef-lumo"});
    ExtensionRegistry::registerDesktopStandIns();
    for (const Script::Usage& u : Script::commandUsages()) {
        // The line break and two spaces before the usage and the space after it tie the match to
        // the start of a help line. A usage of "quit" is searched as "\n  quit ", so the word
        // inside another command's summary does not count.
        EXPECT_NE(help.find("\n  " + u.usage + " "), std::string::npos) << u.usage;
        EXPECT_NE(help.find(" " + u.summary + "\n"), std::string::npos) << u.usage;
        // Checked apart, because an empty summary would turn the search above into one for a space
        // before a line break, which other lines could satisfy.
        EXPECT_FALSE(u.summary.empty()) << u.usage << " says nothing of what it does";
    }
}
