/*
 * Tests what the platform layer offers the game: locale and renderer names, storage folders, file
 * reads and writes, opening links, and slots for fingers. Most tests work on the one object
 * Runtime::shared() returns, whose settings carry over from test to test, so those that touch
 * storage or links call configure with a temporary folder of their own first. Results are checked
 * twice where possible, by the returned value and by the lines the call leaves in the recorded
 * trace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/TouchSlots.h"
#include "engine/runner/Trace.h"
#include "support/RecordedTrace.h"

using eng::Runtime;
namespace fs = std::filesystem;

TEST(Runtime, LocaleIdFromPosixNames) {
    // The encoding after the dot and the modifier after @ are dropped, and the underscore becomes
    // a hyphen. C and POSIX name no language and give an empty text, even with an encoding behind
    // them.
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "ko-KR"},
        {"en_US", "en-US"},
        {"ja_JP.eucJP@x", "ja-JP"},
        {"de", "de"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"C.UTF-8", ""},
    };
    for (auto [posix, id] : cases) EXPECT_EQ(Runtime::localeFromPosix(posix), id) << posix;
}

TEST(Runtime, SoftwareRenderersAreNamed) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620", false},
        {"Mali-G78", false},
    };
    for (auto [renderer, software] : cases)
        EXPECT_EQ(Runtime::isSoftwareRenderer(renderer), software) << renderer;
    Runtime::shared().setGpuInfo("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "OpenGL ES 3.2");
    EXPECT_NE(Runtime::shared().gpuDescription().find("software"), std::string::npos);
}

TEST(Runtime, OptionsChooseLocaleStorageAndPlatform) {
    const fs::path dir = fs::temp_directory_path() / "lumo-runtime-test";
    // Clears what an interrupted earlier run may have left: the folder's name is fixed, and the
    // first read below expects no file.
    fs::remove_all(dir);
    eng::AppOptions o = eng::AppOptions::parse(
        {"--locale", "ko-KR", "--storage", dir.string(), "--platform", "ios"});
    Runtime& rt = Runtime::shared();
    rt.configure(o);
    EXPECT_EQ(rt.defaultLocale(), "ko-KR");
    EXPECT_EQ(rt.platform(), "ios");
    EXPECT_EQ(Runtime::versionNumber(), "1.0.0");
    EXPECT_EQ(rt.privateStorage(), dir / "private");
    EXPECT_EQ(rt.sharedStorage(), dir / "shared");
    EXPECT_TRUE(fs::is_directory(dir / "shared"));

    // Relative names land in private storage; writes are traced; missing files read as nullopt.
    eng::Trace::startRecording();
    EXPECT_FALSE(rt.readFile("com.zem.lk.data1").has_value());
    ASSERT_TRUE(rt.writeText("com.zem.lk.data1", "{\"id\":\"none123\"}"));
    EXPECT_EQ(rt.readText(dir / "private" / "com.zem.lk.data1"), "{\"id\":\"none123\"}");
    // The pics folder does not exist yet; the write has to make it.
    ASSERT_TRUE(rt.writeFile(rt.sharedStorage() / "pics" / "a.png", {1, 2, 3}));
    EXPECT_EQ(rt.readFile(dir / "shared" / "pics" / "a.png"), (std::vector<uint8_t>{1, 2, 3}));
    // The parent in this path is a regular file, so no folder can be made there and the write
    // fails.
    EXPECT_FALSE(rt.writeFile(dir / "private" / "com.zem.lk.data1" / "under-a-file", {1}));
    auto lines = recordedTrace();
    // Two writes and the failed one. The read that found nothing left no line, and the failure is
    // traced with ok set to false.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "fileWrite");
    EXPECT_EQ(lines[0]["path"], (dir / "private" / "com.zem.lk.data1").string());
    EXPECT_EQ(lines[1]["bytes"], 3);
    EXPECT_EQ(lines[2]["ok"], false);

    // Headless: addresses are traced, not opened.
    rt.configure(eng::AppOptions::parse({"--headless", "--storage", dir.string()}));
    rt.openURL("market://details?id=air.com.zem.LumoKitchen");
    lines = recordedTrace();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["kind"], "openURL");
    EXPECT_EQ(lines[3]["url"], "market://details?id=air.com.zem.LumoKitchen");
    eng::Trace::stopRecording();
    fs::remove_all(dir);
}

TEST(Runtime, OnlyWebAndStoreLinksAreOpened) {
    // The beginning of the address is 20 characters, so the whole is exactly 2048, the longest one
    // accepted. The second case adds a single character and is refused.
    const std::string longest = "https://example.com/" + std::string(2048 - 20, 'a');
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {longest, true},
        {longest + "a", false},
        {"market://details?id=" + std::string(10000, 'p'), false},
        {"http://example.com/a", true},
        {"https://example.com/?LANG=ko", true},
        {"HTTPS://example.com", true},
        {"market://details?id=air.com.zem.LumoKitchen", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zemgame://open", false},
        {"", false},
        {"http://", false},
        {"http://a b", false},
        {"/minigame/x.php", false},
    };
    auto dir = fs::temp_directory_path() / ("lumo-links-" + std::to_string(::getpid()));
    auto& rt = eng::Runtime::shared();
    rt.configure(eng::AppOptions::parse({"--headless", "--storage", dir.string()}));
    for (const auto& c : cases) {
        // Recording starts anew for each link, so the one line expected is its own: openURL or
        // openURLRefused, since refusals are traced too.
        eng::Trace::startRecording();
        EXPECT_EQ(rt.openURL(c.url), c.allowed) << c.url;
        const auto& lines = recordedTrace();
        ASSERT_EQ(lines.size(), 1u) << c.url;
        EXPECT_EQ(lines[0]["kind"], c.allowed ? "openURL" : "openURLRefused") << c.url;
        eng::Trace::stopRecording();
    }
    fs::remove_all(dir);
}

TEST(Runtime, FingerSlotsAreNeverReusedBeforeTheirEnd) {
    eng::TouchSlots slots;
    // Slots count from 1. The key is the device and the finger together, and -1 is the answer for
    // a pair that holds no slot.
    EXPECT_EQ(slots.begin(7, 100), 1);
    EXPECT_EQ(slots.begin(7, 200), 2);
    EXPECT_EQ(slots.begin(8, 100), 3);  // same finger id on another device
    EXPECT_EQ(slots.begin(7, 100), 1);  // a repeated down keeps its slot
    EXPECT_EQ(slots.end(7, 100), 1);
    EXPECT_EQ(slots.find(7, 100), -1);
    EXPECT_EQ(slots.end(7, 100), -1);
    EXPECT_EQ(slots.begin(7, 300), 1);  // the freed slot, the lowest
    // Slots 1 to 3 are taken again, so a new finger gets 4.
    EXPECT_EQ(slots.begin(7, 400), 4);
    EXPECT_EQ(slots.find(7, 200), 2);
}

TEST(Runtime, FailedWritesKeepWhatWasStoredAndLeaveNoPartialFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("lumo-runtime-full-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Runtime& rt = Runtime::shared();
    rt.configure(eng::AppOptions::parse({"--headless", "--storage", dir.string()}));
    ASSERT_TRUE(rt.writeText("record", "what we had"));

    struct Case {
        const char* what;
        std::optional<uintmax_t> freeSpace;
        std::string text;
        bool saved;
    };
    // The limit is in bytes: 16 characters do not fit into 5, while 3 into 3 do, so exactly enough
    // room counts as enough.
    const Case cases[] = {{"full disk", 0, "new", false},
                          {"room for less than the file", 5, "longer than five", false},
                          {"room for exactly the file", 3, "new", true}};
    for (const Case& c : cases) {
        // Stored anew for each case, while no limit is set, so that there is an old text to keep.
        ASSERT_TRUE(rt.writeText("record", "what we had"));
        rt.setFreeSpace(c.freeSpace);
        EXPECT_EQ(rt.writeText("record", c.text), c.saved) << c.what;
        // Lifted before reading back, so the limit applies to the one write under test.
        rt.setFreeSpace(std::nullopt);
        EXPECT_EQ(rt.readText("record"), c.saved ? c.text : "what we had") << c.what;
        EXPECT_FALSE(fs::exists(dir / "private" / "record.partial")) << c.what;
    }

    // A storage folder that cannot be made (a file in its place): writes fail, reads find nothing.
    const fs::path blocked = dir / "blocked";
    // The unnamed stream closes at the end of this statement, so the file is in place before
    // configure is given its path as the storage folder.
    std::ofstream(blocked) << "a file";
    rt.configure(eng::AppOptions::parse({"--headless", "--storage", blocked.string()}));
    EXPECT_FALSE(rt.writeText("record", "x"));
    EXPECT_FALSE(rt.readText("record").has_value());
    EXPECT_FALSE(rt.fileExists("record"));
    fs::remove_all(dir);
}
