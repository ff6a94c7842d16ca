/*
 * Breaks the storage folder in various ways and checks that the game keeps running, reports each
 * picture save truthfully and leaves the stored files alone. Each test leads a harness through the
 * title and cooking to the ending screen with toEnding. The first two then call expectSaves, which
 * compares the folder before and after two saves. All tests work in the same temporary folder, so
 * each clears it at its start and removes it at its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DishPlayer.h"
#include "GameHarness.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/NativeAlert.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/objects/common/EndingScreen.h"
#include "game/screens/InGame.h"

namespace fs = std::filesystem;
using lumo::EndingScreen;
using lumo::Main;

namespace {

using Files = std::map<fs::path, std::string>;

// Maps each regular file to its bytes, so that two snapshots show lost, changed and added files.
Files filesUnder(const fs::path& dir) {
    Files files;
    std::error_code ec;
    // The error code keeps a missing or unreadable folder from throwing: the walk just stops, and
    // a folder that is not there gives an empty map.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            files[it->path()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return files;
}

std::vector<std::string> toastTexts(const GameHarness& h) {
    std::vector<std::string> texts;
    for (const auto& t : h.traceOf("toast")) texts.push_back(t["text"]);
    return texts;
}

// Chooses the dish, pours its sauce and leaves the decoration menu by the next button.
void toEnding(GameHarness& h) {
    // The waits let each scene change finish before the next tap. The jump to scene 9 skips the
    // stations before the decoration, where the sauce is poured.
    h.wait(0.6);
    h.tapOn("choicePanel0");
    h.wait(0.9);
    h.game()->inGame()->moveScene(9);
    StationPlayer hand(h);
    DishPlayer dish(hand);
    // An ASSERT returns from the function it stands in and needs that function to be void, which
    // is why these helpers return nothing.
    ASSERT_TRUE(dish.pourSauce());
    dish.next();
    h.wait(2.2 + 0.6);
    ASSERT_TRUE(h.shown("ending"));
}

// What a save at the ending says, and the files it leaves: every failed save says so.
void expectSaves(GameHarness& h, const fs::path& storage, bool fail, const std::string& what) {
    SCOPED_TRACE(what);
    // Taken after the caller has struck its fault, so files the fault itself removed are not
    // counted as lost by the game.
    const Files before = filesUnder(storage);
    h.clearTrace();
    h.tapOn("photoBtn");
    h.tapOn("mailBtn");
    const std::vector<std::string> toasts = toastTexts(h);
    // Both buttons save a picture and each must say so with one toast, whether the save worked or
    // not.
    ASSERT_EQ(toasts.size(), 2u);
    for (const std::string& text : toasts) {
        if (fail) {
            EXPECT_EQ(text, "File save failed!");
        } else {
            EXPECT_EQ(text.rfind("File saved! ", 0), 0u) << text;
        }
    }
    // Of the two saves only one goes on to share its picture, and a failed save shares nothing.
    EXPECT_EQ(h.traceOf("shareImage").size(), fail ? 0u : 1u);
    EXPECT_TRUE(h.shown("photoBtn")) << "the buttons are back";
    // Nothing stored is lost: every file is still there as it was.
    const Files after = filesUnder(storage);
    for (const auto& [path, bytes] : before) {
        auto it = after.find(path);
        ASSERT_NE(it, after.end()) << path << " is gone";
        EXPECT_EQ(it->second, bytes) << path << " changed";
    }
    // Two good saves add exactly two files. Failed ones add none, so not even a half-written
    // picture may stay behind.
    EXPECT_EQ(after.size(), before.size() + (fail ? 0 : 2));
}

fs::path faultFolder() {
    return fs::temp_directory_path() / ("lumo-storage-faults-" + std::to_string(::getpid()));
}

}  // namespace

// Faults that strike while the game runs, one after another at the ending screen: the game goes
// on, what it had stored stays as it was, and every picture save that fails says so.
TEST(StorageFaults, FaultsAtTheEndingNeverLoseWhatWasStored) {
    const fs::path storage = faultFolder();
    fs::remove_all(storage);
    auto& rt = eng::Runtime::shared();
    // Without the write right the folder can still be listed and entered, but no file can be made
    // in it.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    struct Case {
        const char* what;
        bool needsNonRoot;  // root writes into read-only folders
        std::function<void()> fault, mend;
        bool savesFail;
    };
    const fs::path pictures = storage / "Pictures" / "VERIROZIR";
    // The order counts. The first case proves that saving works and leaves the pictures folder
    // that the last case makes read-only. Faults in the private folder do not fail a save, because
    // pictures are kept outside it.
    const Case cases[] = {
        {"none", false, [] {}, [] {}, false},
        {"private folder deleted", false, [&] { fs::remove_all(storage / "private"); }, [] {},
         false},
        {"full disk", false, [&] { rt.setFreeSpace(0); }, [&] { rt.setFreeSpace(std::nullopt); },
         true},
        {"read-only private folder", true,
         [&] {
             // An earlier case deleted this folder, and setting permissions on a missing path
             // would throw.
             fs::create_directories(storage / "private");
             fs::permissions(storage / "private", readOnly);
         },
         [&] { fs::permissions(storage / "private", fs::perms::owner_all); }, false},
        {"read-only pictures folder", true, [&] { fs::permissions(pictures, readOnly); },
         [&] { fs::permissions(pictures, fs::perms::owner_all); }, true},
    };
    GameHarness::Options o;
    o.storage = storage.string();
    {
        // One game lives through all the cases, so each fault meets a game that has already been
        // through the ones before.
        GameHarness h(o);
        h.toTitle();
        h.toCooking();
        toEnding(h);
        for (const Case& c : cases) {
            if (c.needsNonRoot && ::geteuid() == 0) continue;
            c.fault();
            expectSaves(h, storage, c.savesFail, c.what);
            // Undone before the next case so that faults do not add up. The folders must also be
            // writable again for the final removal.
            c.mend();
        }
        h.tapOn("replayBtn");
        h.wait(0.3);
        // The rate prompt may or may not be up here. If it is, it has to be answered before the
        // game moves on.
        if (eng::NativeAlert::pending()) {
            EXPECT_TRUE(eng::NativeAlert::answer(0));
        }
        EXPECT_TRUE(h.shown("choicePanel0")) << "the game goes on to the next dish";
    }
    fs::remove_all(storage);
}

// Storage that is broken before the launch: the game starts, cooks and saves its pictures.
TEST(StorageFaults, BrokenStorageAtLaunchNeverStopsTheGame) {
    const fs::path storage = faultFolder();
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        bool rated;  // a marker stands, whatever it holds: no rate prompt
    };
    // With a plain file in place of the private folder no marker can exist, so the game counts as
    // unrated. In the second case the marker's bytes are garbage, but its presence alone counts as
    // rated.
    const Case cases[] = {
        {"a file where the private folder should be",
         [&] { std::ofstream(storage / "private") << "not a folder"; }, false},
        {"corrupt identity and rate marker",
         [&] {
             fs::create_directories(storage / "private");
             std::ofstream(storage / "private" / Main::IDENTITY_FILE)
                 << "lumo-identity 1\nid \x01\xff";
             std::ofstream(storage / "private" / EndingScreen::SCORE_FILE) << "\xff\xfe garbage";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(storage);
        fs::create_directories(storage);
        c.breakIt();
        GameHarness::Options o;
        o.storage = storage.string();
        GameHarness h(o);
        h.toTitle();
        EXPECT_FALSE(Main::DEVICE_ID.empty());
        h.toCooking();
        toEnding(h);
        // Saving must work in both cases. The snapshot also holds the plain file named "private",
        // so the game may not replace or change it to make room for its folder.
        expectSaves(h, storage, false, c.what);
        EXPECT_EQ(EndingScreen::rated(), c.rated);
        h.tapOn("replayBtn");
        h.wait(0.3);
        if (c.rated) {
            EXPECT_FALSE(eng::NativeAlert::pending()) << "a rate prompt after rating";
        }
        if (eng::NativeAlert::pending()) {
            EXPECT_TRUE(eng::NativeAlert::answer(0));
        }
        EXPECT_TRUE(h.shown("choicePanel0")) << "the game goes on to the next dish";
    }
    fs::remove_all(storage);
}

// A relative --storage folder is taken from the working folder once: the saved picture lies
// where the toast says, nothing lands in a copy of the folder nested inside itself, and the
// toast names the home folder "~".
TEST(StorageFaults, ARelativeStorageFolderHoldsWhatTheToastNames) {
    // This folder serves as both the working folder and the home folder, so "st" means work/st on
    // disk and "~/st" in the toast.
    const fs::path work = faultFolder() / "home";
    fs::remove_all(faultFolder());
    fs::create_directories(work);
    const fs::path cwd = fs::current_path();
    const char* oldHome = std::getenv("HOME");
    // Copied before setenv runs, since that may invalidate the text getenv points to. Afterwards
    // oldHome only tells whether HOME was set at all.
    const std::string home = oldHome ? oldHome : "";
    fs::current_path(work);
    ::setenv("HOME", work.c_str(), 1);
    {
        GameHarness::Options o;
        o.storage = "st";
        GameHarness h(o);
        h.toTitle();
        h.toCooking();
        toEnding(h);
        h.clearTrace();
        h.tapOn("photoBtn");
        const std::vector<std::string> toasts = toastTexts(h);
        ASSERT_EQ(toasts.size(), 1u);
        const std::string prefix = "File saved! ~/st/Pictures/VERIROZIR/";
        ASSERT_EQ(toasts[0].rfind(prefix, 0), 0u) << toasts[0];
        // What follows the prefix in the toast is the bare file name, so this builds the full path
        // the picture must have.
        const fs::path file = work / "st/Pictures/VERIROZIR" / toasts[0].substr(prefix.size());
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        // The media scan gets the absolute path, although the storage folder was given as a
        // relative one.
        EXPECT_EQ(h.traceOf("mediaScan", {{"file", file.string()}}).size(), 1u);
        EXPECT_FALSE(fs::exists(work / "st/private/st")) << "joined twice";
        EXPECT_FALSE(fs::exists(work / "st/shared/st")) << "joined twice";
        // Shown whole: the home folder's "~" leaves room for the file's name.
        h.frames(2);
        std::string shown;
        auto* box = h.app().classicStage().root().getChildByName("toast");
        ASSERT_TRUE(box);
        for (const auto& child : static_cast<eng::classic::Sprite*>(box)->children())
            if (auto* words = dynamic_cast<eng::classic::TextField*>(child.get()))
                shown = words->text;
        // Text cut to fit the box would lose its end, so finding the file name there shows that
        // nothing was cut.
        EXPECT_TRUE(shown.ends_with(file.filename().string())) << shown;
        h.screenshot("ending_save_toast.png");
    }
    // The working folder lies inside the one about to be removed, so it is left first.
    fs::current_path(cwd);
    // An unset HOME is not the same as an empty one, so it is unset again if it was missing
    // before.
    if (oldHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
    fs::remove_all(faultFolder());
}
