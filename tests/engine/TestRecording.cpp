/*
 * Checks that a session's input can be recorded, loaded and replayed with the same outcome, and
 * that a watchdog notices a stalled frame. The format tests write a file through the recorder or
 * by hand, then inspect what the replay loads or refuses. The alert test goes further: it runs a
 * whole app twice, first recording and then replaying, and compares the two traces. The recordings
 * live in the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/platform/App.h"
#include "engine/platform/AppDelegate.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/FrameWatchdog.h"
#include "engine/runner/InputRecorder.h"
#include "engine/runner/InputReplay.h"
#include "engine/runner/Trace.h"
#include "engine/services/NativeAlert.h"

using eng::InputReplay;
using eng::TouchPhase;
namespace fs = std::filesystem;

namespace {

// The process id keeps test processes that run at the same time from overwriting each other's
// files.
fs::path tempFile(const std::string& name) {
    return fs::temp_directory_path() / ("lumo-rec-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

TEST(Recording, EventsComeBackWithTheirFramesAndExactCoordinates) {
    const fs::path file = tempFile("round.rec");
    {
        // The recorder lives in its own block, so it is destroyed before the file is loaded.
        eng::InputRecorder rec;
        ASSERT_TRUE(rec.open(file.string(), 99, {"--headless", "--seed", "99"}));
        // Neither 0.1f nor 1/3 has a short exact decimal form. The checks below use plain
        // equality, so the file must keep enough digits to restore the same float.
        rec.touch(3, 1, TouchPhase::Began, 0.1f, 1.0f / 3.0f);
        // 479.99997f is the float just below 480; writing it with fewer digits would turn it into
        // 480.
        rec.touch(3, 2, TouchPhase::Cancelled, 479.99997f, -0.f);
        rec.hover(4, 12.5f, 7.25f);
        rec.back(5);
        rec.active(6, false);
        rec.active(9, true);
        rec.cancel(9);
        rec.alert(10, 1);
        // The path is carried as text; the test creates no such picture.
        rec.photo(10, "/tmp/photo.png");
        rec.script(11, "find chef");
        // The end is kept as the replay's end frame and not as an event, so the ten calls before
        // it give ten events.
        rec.end(12);
    }
    InputReplay replay = InputReplay::load(file.string());
    EXPECT_EQ(replay.seed(), 99u);
    EXPECT_EQ(replay.args(), (std::vector<std::string>{"--headless", "--seed", "99"}));
    const auto& e = replay.events();
    // Recorder and replay run in the same process here, so the clock must equal this process's own
    // start time.
    EXPECT_EQ(replay.clock(), eng::Runtime::shared().startEpochMilliseconds());
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0].frame, 3u);
    EXPECT_EQ(e[0].phase, TouchPhase::Began);
    EXPECT_EQ(e[0].x, 0.1f);
    EXPECT_EQ(e[0].y, 1.0f / 3.0f);
    EXPECT_EQ(e[1].touchId, 2);
    EXPECT_EQ(e[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(e[1].x, 479.99997f);
    EXPECT_EQ(e[2].kind, "hover");
    EXPECT_EQ(e[3].kind, "back");
    // One recorder call gives two kinds of event: false becomes "deactivate" and true "activate".
    EXPECT_EQ(e[4].kind, "deactivate");
    EXPECT_EQ(e[5].kind, "activate");
    EXPECT_EQ(e[6].kind, "cancel");
    EXPECT_EQ(e[7].kind, "alert");
    EXPECT_EQ(e[7].button, 1);
    EXPECT_EQ(e[8].text, "/tmp/photo.png");
    EXPECT_EQ(e[9].kind, "script");
    EXPECT_EQ(e[9].text, "find chef");
    EXPECT_EQ(replay.endFrame(), 12u);
    // The end frame itself already counts as finished: 11 is not, 12 is.
    EXPECT_FALSE(replay.finished(11));
    EXPECT_TRUE(replay.finished(12));
    fs::remove(file);
}

TEST(Recording, BrokenRecordingsAreRefusedWithTheirLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"no header", "{\"f\":1,\"e\":\"back\"}\n", ":1:"},
        {"not JSON", "{\"seed\":1,\"args\":[]}\nback\n", ":2:"},
        {"unknown event", "{\"seed\":1,\"args\":[]}\n{\"f\":1,\"e\":\"shake\"}\n", ":2:"},
        {"unknown phase",
         "{\"seed\":1,\"args\":[]}\n{\"f\":1,\"e\":\"touch\",\"id\":1,\"phase\":\"x\",\"x\":1,"
         "\"y\":1}\n",
         ":2:"},
        {"touch without a place",
         "{\"seed\":1,\"args\":[]}\n{\"f\":1,\"e\":\"touch\",\"id\":1,\"phase\":\"began\"}\n",
         ":2:"},
        {"frames going back",
         "{\"seed\":1,\"args\":[]}\n{\"f\":5,\"e\":\"back\"}\n{\"f\":4,\"e\":\"back\"}\n", ":3:"},
        {"negative frame", "{\"seed\":1,\"args\":[]}\n{\"f\":-1,\"e\":\"back\"}\n", ":2:"},
    };
    for (const Case& c : cases) {
        const fs::path file = tempFile("bad.rec");
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before it is loaded.
        std::ofstream(file) << c.text;
        try {
            InputReplay::load(file.string());
            ADD_FAILURE() << "accepted " << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos)
                << c.what << ": " << e.what();
        }
        fs::remove(file);
    }
    EXPECT_THROW(InputReplay::load(tempFile("missing.rec").string()), std::runtime_error);
}

TEST(Recording, ARecordingCutShortPlaysOnPastItsLastEvent) {
    const fs::path file = tempFile("cut.rec");
    std::ofstream(file) << "{\"seed\":1,\"args\":[]}\n{\"f\":40,\"e\":\"back\"}\n";
    InputReplay replay = InputReplay::load(file.string());
    // Without a recorded end the replay sets its own, more than 60 frames after the last event:
    // here beyond frame 100.
    EXPECT_GT(replay.endFrame(), 40u + 60u);
    fs::remove(file);
}

// What the app's own play sent after the monkey is left out: a replay hands over at the same
// frame and the app plays live again.
TEST(Recording, AMonkeyRunStopsWhereTheAppsOwnPlayTookOver) {
    const fs::path file = tempFile("hand.rec");
    {
        eng::InputRecorder rec;
        ASSERT_TRUE(rec.open(file.string(), 5, {"--headless", "--seed", "5"}));
        rec.back(10);
        // From here on the recorder drops input: the touch on frame 21 is not stored, and the
        // later end(900) does not move the end from 20.
        rec.handOver(20);
        rec.touch(21, 1, TouchPhase::Began, 5, 5);
        rec.end(900);
    }
    InputReplay replay = InputReplay::load(file.string());
    EXPECT_TRUE(replay.handsOver());
    ASSERT_EQ(replay.events().size(), 1u);
    EXPECT_EQ(replay.events()[0].kind, "back");
    EXPECT_EQ(replay.endFrame(), 20u);
    fs::remove(file);
}

// A window's alert is answered in the system's message box while it shows, inside its frame. The
// recording keeps that answer and its replay gives it back on the spot, so both runs trace the
// same, whether a touch opened the alert or a delayed call did.
TEST(Recording, AlertsAnsweredInTheMessageBoxComeBackOnReplay) {
    // Opens one alert from a touch and another from a timer, so both ways into the message box are
    // covered in one run.
    struct Alerting : eng::AppDelegate {
        void start(eng::App& app) override {
            auto* button = app.stage().addChild(std::make_unique<eng::Quad>(100, 100, 0xFF0000));
            auto ask = [](const std::string& by) {
                // The name is captured by value because the answer may arrive after this call has
                // returned.
                eng::NativeAlert::show(by, "Again?", {"NO", "YES"}, [by](int chosen) {
                    eng::Trace::emit("answered", {{"by", by}, {"button", chosen}});
                });
            };
            button->addEventListener(eng::TouchEvent::TOUCH, [button, ask](eng::Event& e) {
                // Reacts to the start of a touch, so the matching Ended does not ask a second
                // time.
                if (static_cast<eng::TouchEvent&>(e).getTouch(button, TouchPhase::Began))
                    ask("touch");
            });
            eng::Juggler::main().delayCall(*button, 0.5, [ask] { ask("timer"); });
        }
    };
    const fs::path file = tempFile("box.rec");
    // Both runs share seed, delegate and frame count. Touches are fed in by hand while recording;
    // on replay they have to come from the file.
    auto run = [&](bool record) {
        eng::AppOptions options;
        options.headless = true;
        options.seed = 3;
        (record ? options.record : options.replay) = file.string();
        // Started before the app exists and read after it is destroyed, so lines traced during
        // start and shutdown are compared as well.
        eng::Trace::startRecording();
        {
            eng::App app(options);
            app.startDelegate(std::make_unique<Alerting>());
            // Sixty frames of 1/60 s make one second, enough for the touch at frame 10 and the
            // timer at 0.5 s.
            for (int frame = 0; frame < 60; ++frame) {
                if (record && frame == 10) {
                    app.processTouch(1, TouchPhase::Began, 50, 50);
                    app.processTouch(1, TouchPhase::Ended, 50, 50);
                }
                if (!app.runFrame()) break;
            }
        }
        std::vector<std::string> lines = eng::Trace::recorded();
        eng::Trace::stopRecording();
        return lines;
    };
    std::vector<std::string> asked;
    // Stands in for the system's message box. The two alerts get different answers, YES for the
    // touch and NO for the timer, so mixing them up on replay would change the trace.
    eng::NativeAlert::setDialog(
        [&](const std::string& title, const std::string&, const std::vector<std::string>&) {
            asked.push_back(title);
            return title == "touch" ? 1 : 0;
        });
    const std::vector<std::string> recorded = run(true);
    // Taken away before the replay, whose answers must come from the recording.
    eng::NativeAlert::setDialog(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"touch", "timer"}));
    const std::vector<std::string> replayed = run(false);
    EXPECT_FALSE(eng::NativeAlert::pending()) << "the replay left an alert open";
    EXPECT_EQ(replayed, recorded);
    // Two traces without any answer would be equal too, so the answers are counted as well.
    int answered = 0;
    for (const std::string& line : replayed) answered += line.find("\"answered\"") != line.npos;
    EXPECT_EQ(answered, 2);
    fs::remove(file);
}

TEST(Watchdog, ReportsTheFrameThatStopsBeatingAndNotOneThatKeepsGoing) {
    using namespace std::chrono_literals;
    // Atomic because the watchdog calls back while this thread sleeps or polls.
    std::atomic<int> hangs{0};
    std::atomic<uint64_t> frame{0};
    {
        eng::FrameWatchdog dog(500ms, [&](uint64_t f) {
            // The frame is stored before the counter rises, so whoever sees the hang counted also
            // sees its frame.
            frame = f;
            ++hangs;
        });
        // Beats about 10 ms apart stay well inside the 500 ms limit, so nothing may be reported.
        for (uint64_t f = 1; f <= 30; ++f) {
            dog.beat(f);
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(hangs, 0);
        dog.beat(31);
        // After beat 31 comes silence. The loop polls for up to 2 s and leaves as soon as the hang
        // is reported.
        for (int i = 0; i < 100 && hangs == 0; ++i) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(hangs, 1);
    EXPECT_EQ(frame, 31u);
}
