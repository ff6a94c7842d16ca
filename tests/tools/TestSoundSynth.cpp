/*
 * Checks the sound synthesizer from recipe text to samples, and the files made from them. Recipes
 * are parsed, rendered to an Audio buffer and then measured for loudness, peak, length and
 * smoothness, both for small texts written here and for each recipe in the sound folder. The last
 * part writes a rendered tune as Ogg and plays it through the engine's shared audio, moving time
 * by hand through update(), so its calls must keep their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/sound/Audio.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "tools/sound-synth/Loudness.h"
#include "tools/sound-synth/OggFile.h"
#include "tools/sound-synth/RecipeError.h"
#include "tools/sound-synth/RecipeParser.h"
#include "tools/sound-synth/Synth.h"
#include "tools/sound-synth/WavFile.h"

namespace {

using synth::Audio;
using synth::Loudness;
using synth::RecipeParser;
using synth::Synth;

// Parse errors and render errors both pass through as exceptions, so tests of bad recipes can use
// this too.
Audio renderText(const std::string& text) {
    return Synth::render(RecipeParser::parse(text, "t"));
}

// Falls back to the working directory when LUMO_SOURCE_DIR is not set.
std::filesystem::path soundDir() {
    const char* src = std::getenv("LUMO_SOURCE_DIR");
    return std::filesystem::path(src ? src : ".") / "assets" / "sound";
}

// Measured after conversion to 16 bits, so rounding and clipping are included. The cast widens the
// sample before its sign is dropped.
int pcmPeak(const Audio& a) {
    int peak = 0;
    for (auto s : synth::WavFile::toPcm16(a)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Samples are interleaved, so the same channel one frame earlier lies a.channels entries back. The
// loop starts at from + 1 because each frame is compared with the one before it.
double largestStep(const Audio& a, std::size_t from, std::size_t to) {
    double step = 0;
    for (std::size_t f = from + 1; f < to; ++f)
        for (int c = 0; c < a.channels; ++c)
            step = std::max(step, std::abs(double(a.samples[f * a.channels + c]) -
                                           a.samples[(f - 1) * a.channels + c]));
    return step;
}

// The jump heard when a loop restarts: last frame against first, per channel. Needs at least one
// frame, since the index is built from frames() - 1.
double seamStep(const Audio& a) {
    double step = 0;
    for (int c = 0; c < a.channels; ++c)
        step = std::max(
            step, std::abs(double(a.samples[c]) - a.samples[(a.frames() - 1) * a.channels + c]));
    return step;
}

// Mixes noise, random pops and jittered repeats, so that anything not driven by the seed would
// show up as a difference between two renders.
const char* kNoisy =
    "seed 5\n"
    "layer wave=pink len=0.3 filter=bp cut=800 cutto=3000 q=2\n"
    "layer wave=dust density=300 len=0.3 repeat=3 every=0.05 jitter=0.8\n"
    "layer wave=sine freq=300 to=900 len=0.2 fm=2 fmindex=1\n";

TEST(SoundSynth, RendersTheSameSamplesEveryTimeAndTheSeedChangesThem) {
    Audio first = renderText(kNoisy);
    Audio second = renderText(kNoisy);
    EXPECT_EQ(first.samples, second.samples);
    std::string reseeded = kNoisy;
    // Replaces exactly the six characters of "seed 5" at the start; kNoisy has to keep beginning
    // with them.
    reseeded.replace(0, 6, "seed 6");
    EXPECT_NE(renderText(reseeded).samples, first.samples);
    // The dust layer repeats at 0, 0.05 and 0.1 s and lasts 0.3 s, which gives 0.4 s or 17640
    // frames. The jitter must not change that length.
    EXPECT_EQ(first.frames(), static_cast<std::size_t>(0.4 * 44100));  // last repeat ends at 0.4 s
}

TEST(SoundSynth, LoudnessWeighsLevelLengthAndChannels) {
    Audio tone = renderText("layer wave=sine freq=1000 len=1\n");
    Audio quieter = tone;
    for (float& s : quieter.samples) s *= 0.1f;
    // A tenth of the amplitude is 20 dB less.
    EXPECT_NEAR(Loudness::measure(tone) - Loudness::measure(quieter), 20, 0.01);
    Audio stereo = tone;
    stereo.channels = 2;
    stereo.samples.clear();
    for (float s : tone.samples) stereo.samples.insert(stereo.samples.end(), {s, s});
    // The same signal in two channels has twice the power, and 10 * log10(2) is 3.01 dB.
    EXPECT_NEAR(Loudness::measure(stereo) - Loudness::measure(tone), 3.01, 0.01);
    // A short burst counts over its own length, not diluted by a window of silence.
    Audio burst = tone;
    burst.samples.resize(tone.samples.size() / 5);
    EXPECT_NEAR(Loudness::measure(burst), Loudness::measure(tone), 0.1);
    Audio silent;
    silent.samples.assign(4410, 0.0f);
    // The logarithm of zero power has no finite value, so silence is reported as a fixed constant
    // and can be compared exactly.
    EXPECT_EQ(Loudness::measure(silent), Loudness::kSilence);
}

TEST(SoundSynth, EachKindPlaysAtItsTargetLoudnessUnderThePeakCeiling) {
    struct Case {
        const char* text;
        double target;
    };
    // The targets depend on the kind, and level is added on top: ambience at -23 with level -2
    // means -21 without it. The gains are far off on purpose, as the result has to land on the
    // target whatever the layers' own level.
    const Case cases[] = {
        {"layer wave=sine freq=220 len=1 gain=0.01\n", -15},        // a quiet tone is raised
        {"layer wave=square freq=100 len=0.2 gain=9\n", -15},       // a loud one lowered
        {"layer wave=white len=0.01 decay=0.002 gain=0.1\n", -15},  // a tock all transient
        {"kind interface\nlayer wave=sine len=0.3\n", -17},
        {"kind ambience\nlevel -2\nlayer wave=pink len=1\n", -23},
        {"loop\ninst p wave=triangle\nplay p C4:1 E4:1\n", -20},  // a loop is music
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Audio a = renderText(c.text);
        EXPECT_NEAR(Loudness::measure(a), c.target, 0.3);
        EXPECT_LE(Loudness::peakDb(a), -1.5 + 1e-3);
    }
}

TEST(SoundSynth, CrackleIsPopsNotFlatNoise) {
    // Crest factor over 10 ms blocks: flat noise is even, crackle mostly quiet between pops.
    auto spread = [](const Audio& a) {
        std::vector<double> blocks;
        // 441 samples are 10 ms at 44100 Hz; an incomplete block at the end is left out.
        for (std::size_t at = 0; at + 441 <= a.samples.size(); at += 441) {
            double sum = 0;
            for (std::size_t i = at; i < at + 441; ++i) sum += a.samples[i] * a.samples[i];
            blocks.push_back(sum);
        }
        std::sort(blocks.begin(), blocks.end());
        // Energy of the 90th percentile block over the median one. One second gives 100 blocks, so
        // entries 90 and 50 are compared. The floor avoids dividing by zero when more than half of
        // the blocks are silent.
        return blocks[blocks.size() * 9 / 10] / std::max(1e-12, blocks[blocks.size() / 2]);
    };
    EXPECT_LT(spread(renderText("layer wave=white len=1\n")), 2);
    EXPECT_GT(spread(renderText("layer wave=crackle density=40 len=1\n")), 20);
}

TEST(SoundSynth, RefusesAbsurdLengths) {
    // Each text is short but asks for a huge buffer: a start after 1e9 s, one beat of 60000 s at
    // tempo 0.001, and repeats spread over about 10000 s.
    for (const char* text : {"layer start=1e9 len=0.1\n", "tempo 0.001\ninst p\nplay p C4:1\n",
                             "layer len=0.1 repeat=10000 every=1\n"})
        EXPECT_THROW(renderText(text), std::runtime_error) << text;
}

TEST(SoundSynth, LoopWrapsItsTailIntoTheStartWithoutAClick) {
    // The only note ends with the loop and rings a full second past it.
    Audio a = renderText(
        "tempo 120\nloop\ninst tone wave=sine r=1 gate=1\n"
        "play tone r:1 E4:1\n");
    // Two beats at tempo 120 last one second. The release must not lengthen the loop, or it would
    // drift out of time.
    ASSERT_EQ(a.frames(), static_cast<std::size_t>(44100));
    // The first half second is a rest, so anything sounding at sample 100 can only be the wrapped
    // release.
    EXPECT_GT(std::abs(a.samples[100]), 0.01f);  // the tail arrived at the start
    EXPECT_LT(seamStep(a), 2 * largestStep(a, 0, a.frames()) + 1e-3);
}

TEST(SoundSynth, EveryRecipeRendersWithinItsLengthAtItsLoudnessAndUnderMinusOneDbfs) {
    // -1 dB below full scale is a factor of 0.891, which makes the limit 29203.
    const int limit = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
    int count = 0;
    std::map<std::string, double> loudness;
    for (const auto& entry : std::filesystem::directory_iterator(soundDir())) {
        if (entry.path().extension() != ".snd") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        synth::Recipe recipe = RecipeParser::parseFile(entry.path().string());
        Audio a = Synth::render(recipe);
        ++count;
        EXPECT_LT(pcmPeak(a), limit);
        loudness[name] = Loudness::measure(a);
        EXPECT_NEAR(loudness[name], recipe.targetDb(), 0.5);
        double seconds = double(a.frames()) / a.rate;
        bool interface = recipe.soundKind() == synth::SoundKind::Interface;
        // The name is looked at before the kind, so music and msound0 get their own length ranges
        // and the kind decides just for the rest.
        if (name.starts_with("music")) {
            EXPECT_TRUE(recipe.loop);
            EXPECT_GE(seconds, 30);
            EXPECT_LE(seconds, 60);
            // The seam is no rougher than the music itself.
            EXPECT_LE(seamStep(a), largestStep(a, 0, a.frames()));
        } else if (name == "msound0") {
            EXPECT_GE(seconds, 2);
            EXPECT_LE(seconds, 8);
        } else if (interface) {
            EXPECT_LT(seconds, 0.5);
        } else {
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 2);
        }
    }
    EXPECT_GT(count, 0) << "no recipes in " << soundDir();
    // The sounds heard most are comfortable but never the quietest of the game.
    double quietest = 0;
    // Loudness values are negative decibels, so starting from 0 lets the first recipe take over.
    for (const auto& [name, db] : loudness) quietest = std::min(quietest, db);
    for (const char* frequent : {"SOUND_DOMA_KNIFE", "SOUND_CLICK", "csound1"})
        EXPECT_GT(loudness[frequent], quietest + 2) << frequent;
}

TEST(SoundSynth, ParseErrorNamesTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"layer len=0.1\nlayer wave=kazoo\n", 2, "unknown wave"},
        {"# comment\n\nlayer len=0.1 volume=3\n", 3, "unknown key"},
        {"layer len=0.1x\n", 1, "not a number"},
        {"layer len=-1\n", 1, "above zero"},
        {"tempo 100\nplay piano C4:1\n", 2, "unknown instrument"},
        {"inst p wave=sine\nplay p C4:1 H4:1\n", 2, "not a note"},
        {"peak -0.5\nlayer len=0.1\n", 1, "under -1"},
        {"layer len=0.1\nkind loud\n", 2, "kind is"},
        {"level 10\nlayer len=0.1\n", 1, "level is"},
        {"channels 3\n", 1, "channels"},
        {"layer len=0.1\nseed 1e12\n", 2, "seed"},
        {"rate 1e12\n", 1, "rate"},
        {"bogus 1\n", 1, "unknown command"},
        {"seed 3\n", 1, "no layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            RecipeParser::parse(c.text, "bad");
            ADD_FAILURE() << "parsed";
        } catch (const synth::RecipeError& e) {
            EXPECT_EQ(e.line(), c.line);
            std::string what = e.what();
            // rfind with position 0 matches at the very start alone, so the message has to begin
            // with name and line.
            EXPECT_EQ(what.rfind("bad:" + std::to_string(c.line) + ":", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(SoundSynth, NoteNamesAndSequencedChords) {
    EXPECT_DOUBLE_EQ(RecipeParser::noteFrequency("A4"), 440);
    // C4 is nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(RecipeParser::noteFrequency("C4"), 261.626, 1e-3);
    EXPECT_DOUBLE_EQ(RecipeParser::noteFrequency("A#3"), RecipeParser::noteFrequency("Bb3"));
    EXPECT_DOUBLE_EQ(RecipeParser::noteFrequency("A5"), 880);
    // An unreadable name gives 0 instead of an exception. Lower case and two-digit octaves are
    // refused as well.
    for (const char* bad : {"H4", "A", "a4", "C#", "C10", "C4x"})
        EXPECT_EQ(RecipeParser::noteFrequency(bad), 0) << bad;

    // A chord is simultaneous notes; x2 repeats; rests move the cursor.
    synth::Recipe r = RecipeParser::parse(
        "inst p wave=sine\nplay p x2 C4+E4+G4:2 r:1 F#4:0.5@0.5  # F#4 is a note, this is not\n",
        "t");
    // Each pass holds three chord notes and one F#4, and x2 makes that eight. A pass lasts 2 + 1 +
    // 0.5 = 3.5 beats, so the F#4 falls on beat 3 and the second pass starts at 3.5.
    ASSERT_EQ(r.notes.size(), 8u);
    EXPECT_EQ(r.notes[2].beat, 0);
    EXPECT_EQ(r.notes[3].beat, 3);
    EXPECT_EQ(r.notes[3].velocity, 0.5);
    EXPECT_EQ(r.notes[4].beat, 3.5);
}

TEST(SoundSynth, WavHeaderDescribesTheSamples) {
    Audio a;
    a.channels = 2;
    a.samples = {0.5f, -1.0f, 2.0f, 0.0f};
    std::vector<std::uint8_t> wav = synth::WavFile::encode(a);
    ASSERT_EQ(wav.size(), 44u + 8u);
    // WAV numbers are stored low byte first, so they are put together by hand, whatever the byte
    // order of the machine.
    auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(u32(4), 44u + 8u - 8u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(22), 2);          // channels
    EXPECT_EQ(u32(24), 44100);      // rate
    EXPECT_EQ(u32(28), 44100 * 4);  // bytes per second
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8);
    // 0.5 * 32767 is 16383.5 and rounds to 16384. Full scale is 32767 on both sides, so -1 becomes
    // -32767 and not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(u16(44)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(u16(46)), -32767);
    EXPECT_EQ(static_cast<std::int16_t>(u16(48)), 32767);  // clipped
}

}  // namespace

namespace {

// Opens the shared audio for each test and closes it again. Since that object outlives the test,
// TearDown also switches the clock mode back, even when a check failed halfway.
class StreamedMusic : public testing::Test {
  protected:
    void SetUp() override {
        // Overwrites any value already set, so no real sound device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(eng::Audio::shared().open());
        eng::Audio::shared().update(0);
    }
    void TearDown() override {
        eng::Audio::shared().setClockDriven(false);
        eng::Audio::shared().close();
    }
};

}  // namespace

TEST_F(StreamedMusic, OggFromTheSynthStreamsForItsLengthAndAReplacedStreamEnds) {
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("lumo_ogg_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Four beats at tempo 120 make the 2.0 s expected below.
    Audio tune = renderText("loop\ntempo 120\ninst p wave=triangle\nplay p C4:1 E4:1 G4:2\n");
    synth::OggFile::write(tune, (dir / "tune.ogg").string());
    EXPECT_LT(fs::file_size(dir / "tune.ogg"), synth::WavFile::encode(tune).size() / 5);
    // Decoded whole, it is the same music at the same loudness.
    auto whole = eng::Sound::fromFile((dir / "tune.ogg").string());
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->length(), 2.0, 0.01);

    auto first = eng::Sound::streamFromFile((dir / "tune.ogg").string(), "music0");
    auto second = eng::Sound::streamFromFile((dir / "tune.ogg").string(), "music1");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->length(), 2.0, 0.01);
    EXPECT_EQ(first->chunk(), nullptr);  // nothing decoded up front

    eng::Audio::shared().setClockDriven(true);
    int ends = 0;
    auto playing = first->play(0.5, 2, 0.8f);
    playing->onComplete([&] { ++ends; });
    eng::Audio::shared().update(2.9);
    EXPECT_TRUE(playing->playing());
    // Each pass starts at 0.5 and so lasts 1.5 s. At 2.9 the second pass has run for 1.4 s, which
    // puts the position at 1.9; both passes are over at 3.0.
    EXPECT_NEAR(playing->position(), 0.5 + 2.9 - 1.5, 1e-6);  // second pass, 1.4 s in
    eng::Audio::shared().update(3.0);
    // The callback must have come once for the whole playback, not once per pass.
    EXPECT_EQ(ends, 1);

    // Out of clock, a stream that another one replaced has ended; stopping it stops nothing else.
    eng::Audio::shared().setClockDriven(false);
    auto a = first->play(0, 99999);
    // Starting b takes the music stream over from a, although a still had nearly all of its
    // repeats left.
    auto b = second->play(0, 99999);
    eng::Audio::shared().update(3.1);
    EXPECT_FALSE(a->playing());
    EXPECT_TRUE(b->playing());
    // a has already ended, so this late stop must not reach the stream that took its place.
    a->stop();
    EXPECT_TRUE(b->playing());
    b->stop();
    eng::Audio::shared().update(3.2);
    EXPECT_FALSE(b->playing());
    fs::remove_all(dir);
}
