#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GameHarness.h"
#include "engine/sound/SoundChannel.h"
#include "game/AssetEmbeds_1x.h"
#include "game/manager/SoundMgr.h"

using lumo::SoundMgr;

namespace {

class SoundMgrTest : public ::testing::Test {
  protected:
    // The sounds are made once the splash is on the screen, after the first frame.
    SoundMgrTest() { h.frames(1); }
    // Declared before the manager reference because members are built in this order: the harness
    // has to exist before the manager is fetched.
    GameHarness h;
    SoundMgr& sound = SoundMgr::getInstance();
    size_t played(const char* name) { return h.traceOf("sound", {{"name", name}}).size(); }
};

TEST_F(SoundMgrTest, SwitchOffPlaysNothingAndReturnsNoPlayback) {
    // Every effect the manager lists is a sound file of the bundle that was built.
    ASSERT_GT(sound.effectCount(), 0);
    for (const std::string& cls : sound.effectClasses()) {
        const auto entry = lumo::AssetEmbeds_1x::find(cls);
        ASSERT_TRUE(entry) << cls;
        EXPECT_TRUE(std::filesystem::exists(lumo::AssetEmbeds_1x::pathOf(*entry))) << cls;
    }
    sound.setVolume(0);
    h.clearTrace();
    EXPECT_EQ(sound.playSound(SoundMgr::SOUND_CLICK), nullptr);
    sound.playCSound(SoundMgr::C_CLICK);
    sound.playMSound(SoundMgr::INTRO_BGM);
    sound.playMusic(SoundMgr::BGM0);
    h.frames(2);
    EXPECT_TRUE(h.traceOf("sound").empty());
    // Music asked for while the switch is off is still remembered, which is how it can start once
    // the volume returns.
    EXPECT_EQ(sound.playingMusicCount(), 1u);
    sound.setVolume(1);
    h.frames(1);
    // Only the listed music comes back; effects and jingles are never resumed.
    EXPECT_EQ(played("music0"), 1u);
    EXPECT_EQ(h.traceOf("sound").size(), 1u);
}

TEST_F(SoundMgrTest, OffThenOnRestartsTheMusicOnceFromItsBeginning) {
    sound.stopAll();
    sound.playMusic(SoundMgr::BGM0);
    h.wait(1);
    h.clearTrace();
    // Off and on follow each other without a frame between, and still exactly one start may
    // result.
    sound.setVolume(0);
    sound.setVolume(1);
    h.frames(1);
    auto starts = h.traceOf("sound", {{"name", "music0"}});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["offset"], 0.0);
    sound.stopAll();
    sound.setVolume(0);
    sound.setVolume(1);
    EXPECT_EQ(sound.playingMusicCount(), 0u);  // stopAll forgets the music
}

TEST_F(SoundMgrTest, UnknownEffectClassIsAddedOnceAndPlayedWithItsOffset) {
    const int listed = sound.effectCount();
    // The last argument is in milliseconds while the trace is in seconds: 250 becomes 0.25.
    auto playback = sound.playSound("SOUND_BUY0", 2, 250);
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(sound.effectCount(), listed + 1);
    sound.playSound("SOUND_BUY0");
    EXPECT_EQ(sound.effectCount(), listed + 1);
    auto first = h.traceOf("sound", {{"name", "SOUND_BUY0"}});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_DOUBLE_EQ(first[0]["offset"].get<double>(), 0.25);
    EXPECT_EQ(first[0]["loops"], 2);
}

TEST_F(SoundMgrTest, PlaybackEndIsReportedOnTheFrameClock) {
    auto playback = sound.playSound(SoundMgr::SOUND_CLICK);
    ASSERT_NE(playback, nullptr);
    bool ended = false;
    playback->onComplete([&] { ended = true; });
    // Registering the callback must not call it; it comes only as frames advance the clock.
    EXPECT_FALSE(ended);
    h.wait(1.0);
    EXPECT_TRUE(ended);
}

// A sound that cannot be read says so once, on standard error and in the trace, and loads again
// at each later play, so that one early failure cannot silence it for the rest of the run.
TEST(SoundMgrFailure, ABrokenSoundIsReportedOnceAndPlaysOnceItCanBeRead) {
    namespace fs = std::filesystem;
    const std::string real = lumo::AssetEmbeds_1x::dataDir();
    const fs::path dir = fs::temp_directory_path() / ("lumo-sound-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sound");
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "sound")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(real) / "sound"))
        fs::create_symlink(entry.path(), dir / "sound" / entry.path().filename());
    // An effect no station plays, so that only this test's plays reach it.
    const fs::path broken = dir / "sound" / "SOUND_EAT_COOKIE2.ogg";
    fs::remove(broken);
    std::ofstream(broken) << "not a sound";
    lumo::AssetEmbeds_1x::setDataDir(dir.string());
    {
        GameHarness h;
        h.frames(1);
        SoundMgr& sound = SoundMgr::getInstance();
        testing::internal::CaptureStderr();
        EXPECT_EQ(sound.playSound(SoundMgr::SOUND_EAT_COOKIE2), nullptr);
        EXPECT_EQ(sound.playSound(SoundMgr::SOUND_EAT_COOKIE2), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        auto failed = h.traceOf("soundFailed", {{"name", "SOUND_EAT_COOKIE2"}});
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_FALSE(failed[0]["reason"].get<std::string>().empty());
        const auto said = err.find("[SoundMgr] SOUND_EAT_COOKIE2");
        ASSERT_NE(said, std::string::npos) << err;
        EXPECT_EQ(err.find("[SoundMgr]", said + 1), std::string::npos) << err;
        EXPECT_TRUE(h.traceOf("sound", {{"name", "SOUND_EAT_COOKIE2"}}).empty());

        fs::remove(broken);
        fs::copy_file(fs::path(real) / "sound" / "SOUND_EAT_COOKIE2.ogg", broken);
        EXPECT_NE(sound.playSound(SoundMgr::SOUND_EAT_COOKIE2), nullptr);
        EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_EAT_COOKIE2"}}).size(), 1u);
        EXPECT_EQ(h.traceOf("soundFailed").size(), 1u);
    }
    lumo::AssetEmbeds_1x::setDataDir(real);
    fs::remove_all(dir);
}

}  // namespace
