/*
 * Checks sound playback, its end callbacks and the trace lines it leaves, using short WAV data
 * built in memory and a few bundled files. Playback runs either in real time on the mixer thread
 * or, when clock driven, purely by the times passed to update(); in both cases ends are reported
 * from update(). The audio object is shared by the whole process, so the fixture opens it and
 * resets its clock mode before each of its tests and closes it afterwards. A last test runs the
 * same path through a headless app.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/animation/Juggler.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"
#include "engine/sound/Audio.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "support/RecordedTrace.h"

using eng::Audio;
using eng::Sound;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
std::vector<uint8_t> makeWav(double seconds, int rate = 22050) {
    // Rounded down to whole samples: 0.05 s at 22050 is 1102, slightly short of 0.05 s, which the
    // length check allows for.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> wav(44 + dataBytes);
    // Copies the number in the machine's own byte order. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + dataBytes - 8.
    put32(4, 36 + dataBytes);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    // Plain PCM with one channel, so a sample frame is 2 bytes and the byte rate below is twice
    // the sample rate.
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    // The sign flips every 50 samples, which makes about 220 Hz at the default rate. The cast
    // gives -2000 its two's complement bits, as signed 16-bit samples need.
    for (uint32_t i = 0; i < samples; ++i) put16(44 + i * 2, (i / 50) % 2 ? 2000 : uint16_t(-2000));
    return wav;
}

class SoundTest : public testing::Test {
  protected:
    void SetUp() override {
        // Never the machine's sound card, whatever the environment says.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Audio::shared().open());
        Audio::shared().setClockDriven(false);
        // The times that the clock-driven tests pass to update() count from this 0.
        Audio::shared().update(0);
        eng::Trace::startRecording();
    }
    void TearDown() override {
        eng::Trace::stopRecording();
        Audio::shared().setClockDriven(false);
        Audio::shared().close();
    }
};

}  // namespace

TEST_F(SoundTest, EndIsReportedInUpdateOnTheCallingThread) {
    auto sound = Sound::fromMemory(makeWav(0.05), "SOUND_CLICK");
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->length(), 0.05, 0.002);
    EXPECT_GE(Audio::shared().channelCount(), 32);

    const std::thread::id ui = std::this_thread::get_id();
    int completions = 0;
    std::thread::id calledOn;
    auto channel = sound->play(0, 1, 0.5f);
    channel->onComplete([&] {
        ++completions;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(channel->playing());
    // The mixer thread finishes it; only update() may report it.
    const auto start = std::chrono::steady_clock::now();
    // The limit keeps a playback that never ends from hanging the test. playing() has to stay true
    // until an update has reported the end, or the loop could leave with no completion counted.
    while (channel->playing() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Looked at before update(), when the mixer may already be done: the callback must not
        // have come from its thread.
        EXPECT_EQ(completions, 0);
        Audio::shared().update(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calledOn, ui);
    // A later update must not report the same end again.
    Audio::shared().update(10);
    EXPECT_EQ(completions, 1);

    const auto& lines = recordedTrace();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "sound");
    EXPECT_EQ(lines[0]["name"], "SOUND_CLICK");
    EXPECT_EQ(lines[0]["loops"], 1);
    EXPECT_EQ(lines[0]["volume"], 0.5);
    EXPECT_EQ(lines[1]["kind"], "soundEnd");
}

TEST_F(SoundTest, ClockDrivenPlaybackHonoursOffsetAndLoops) {
    Audio::shared().setClockDriven(true);
    auto sound = Sound::fromMemory(makeWav(0.2), "music0");
    ASSERT_TRUE(sound);
    bool ended = false;
    // From 0.05 s, three times: 3 x 0.15 s.
    auto channel = sound->play(0.05, 3, 1);
    channel->onComplete([&] { ended = true; });
    // The first pass takes 0.15 s, and each repeat starts from the offset again rather than from
    // the beginning of the sound.
    Audio::shared().update(0.2);
    EXPECT_NEAR(channel->position(), 0.05 + 0.05, 1e-3);  // 0.2 s in: 0.05 s into the 2nd pass
    Audio::shared().update(0.44);
    EXPECT_FALSE(ended);
    Audio::shared().update(0.45);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(channel->playing());

    // Starting past the end, or with loops 0, still ends (once) at the next update.
    int late = 0;
    // The returned channel is not kept, yet the playback must still run to its end and report it.
    sound->play(5.0, 0)->onComplete([&] { ++late; });
    Audio::shared().update(0.46);
    Audio::shared().update(0.47);
    EXPECT_EQ(late, 1);
    // Entries 0 and 1 are the start and end of the first playback, so 2 is the second start, where
    // loops 0 is recorded as 1.
    EXPECT_EQ(recordedTrace()[2]["loops"], 1);
}

TEST_F(SoundTest, StoppedPlaybacksReportNoEnd) {
    Audio::shared().setClockDriven(true);
    auto sound = Sound::fromMemory(makeWav(0.1), "csound2");
    ASSERT_TRUE(sound);
    int ends = 0;
    auto a = sound->play();
    auto b = sound->play();
    auto c = sound->play();
    for (auto* ch : {&a, &b, &c}) (*ch)->onComplete([&] { ++ends; });
    EXPECT_EQ(Audio::shared().playingCount(), 3);
    // The second stop finds nothing playing and must add no trace line; stopAll then writes a
    // single line for both b and c.
    a->stop();
    a->stop();
    Audio::shared().stopAll();
    EXPECT_EQ(Audio::shared().playingCount(), 0);
    // Well past the 0.1 s length, so an end that was still pending would be reported here.
    Audio::shared().update(1);
    EXPECT_EQ(ends, 0);
    std::vector<std::string> kinds;
    for (const auto& l : recordedTrace()) kinds.push_back(l["kind"]);
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"sound", "sound", "sound", "soundStop", "soundStopAll"}));
    EXPECT_EQ(Sound::fromFile("/nonexistent/x.wav"), nullptr);
}

TEST_F(SoundTest, SilentSoundsKeepTheDecodedLengthsWithoutDecoding) {
    // A mono effect, the mono jingle and a streamed stereo music track of the bundle.
    for (const char* name : {"SOUND_CLICK", "msound0", "music0"}) {
        const std::string path = std::string(LUMO_TEST_DATA_DIR) + "/sound/" + name + ".ogg";
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        const bool streamed = std::string(name).rfind("music", 0) == 0;
        auto decoded = streamed ? Sound::streamFromFile(path) : Sound::fromFile(path);
        ASSERT_TRUE(decoded) << name;
        // Switched on for the second load only, so the same file is measured once decoded and once
        // silent.
        Audio::shared().setSilent(true);
        std::string why;
        auto silent =
            streamed ? Sound::streamFromFile(path, name, &why) : Sound::fromFile(path, name, &why);
        Audio::shared().setSilent(false);
        ASSERT_TRUE(silent) << why;
        EXPECT_TRUE(silent->silent());
        EXPECT_EQ(silent->streamed(), streamed);
        // Two lengths of zero would also agree, so the length itself is checked before the
        // comparison, which allows a difference of one sample.
        EXPECT_GT(silent->length(), 0.02) << name;
        EXPECT_NEAR(silent->length(), decoded->length(), 1.0 / Audio::kFrequency) << name;
    }
    Audio::shared().setSilent(true);
    std::string why;
    // Even when silent, the file must be recognised as Ogg Vorbis; a text file gives null and a
    // reason.
    EXPECT_EQ(Sound::fromFile(std::string(LUMO_TEST_SOURCE_DIR) + "/CMakeLists.txt", "x", &why),
              nullptr);
    EXPECT_NE(why.find("not an Ogg Vorbis file"), std::string::npos) << why;
    Audio::shared().setSilent(false);
}

TEST(HeadlessSound, LastsItsLengthOnTheTracedClock) {
    eng::AppOptions options;
    options.headless = true;
    eng::App app(options);
    struct Silent : eng::AppDelegate {
        void start(eng::App&) override {}
    };
    app.startDelegate(std::make_unique<Silent>());
    eng::Trace::startRecording();
    auto sound = Sound::fromMemory(makeWav(0.5), "beep");
    ASSERT_TRUE(sound);
    bool ended = false;
    // Started from a delayed call, so the playback begins in the middle of a run at a known time,
    // 0.1 s, on the app's clock.
    eng::Juggler::main().delayCall(0.1, [&] { sound->play()->onComplete([&] { ended = true; }); });
    // The sound should end at 0.1 + 0.5 = 0.6 s; the cap on frames stops the loop if it never
    // does.
    for (int frame = 0; frame < 60 && !ended; ++frame) app.runFrame();
    ASSERT_TRUE(ended);
    // Negative start values make the checks below fail if either trace line is absent.
    double started = -1, finished = -1;
    for (const auto& line : recordedTrace()) {
        if (line["kind"] == "sound") started = line["t"];
        if (line["kind"] == "soundEnd") finished = line["t"];
    }
    eng::Trace::stopRecording();
    EXPECT_NEAR(started, 0.1, 1e-3);
    EXPECT_NEAR(finished - started, 0.5, 1e-3);
}
