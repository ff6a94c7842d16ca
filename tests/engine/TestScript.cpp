/*
 * Checks the script language by parsing short texts and running them against a host that only
 * writes down what it is asked to do. Parsing comes first and reports bad commands with their
 * line; then the script is updated once per frame until it says it has finished. Each recorded
 * call starts with its frame number, so comparing the list checks both order and timing. Results
 * that go to standard output or to the trace are captured and read back as text or JSON.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/runner/Script.h"
#include "engine/runner/Trace.h"
#include "support/RecordedTrace.h"

using eng::Script;
using eng::ScriptError;
using eng::TouchPhase;

namespace {

// Records every host call with the frame it happened in.
class FakeHost : public eng::ScriptHost {
  public:
    int frame = 0;
    std::vector<std::string> calls;
    bool quitCalled = false;

    // Turns a script's seconds into frames: at this step, wait 0.05 is 3 frames.
    double frameStep() const override { return 1.0 / 60.0; }
    void touch(int id, TouchPhase phase, float x, float y) override {
        // Indexed by the phase's numeric value, so the order here must match that of TouchPhase.
        static const char* names[] = {"down", "move", "up", "cancel"};
        std::ostringstream s;
        s << frame << ":" << names[static_cast<int>(phase)] << " " << id << " " << x << " " << y;
        calls.push_back(s.str());
    }
    void back() override { calls.push_back(std::to_string(frame) + ":back"); }
    void setActive(bool a) override {
        calls.push_back(std::to_string(frame) + (a ? ":activate" : ":deactivate"));
    }
    void screenshot(const std::string& path) override {
        // Throws before anything is recorded, so a failed screenshot leaves no entry in calls.
        if (path == "bad.png") throw std::runtime_error("cannot write bad.png");
        calls.push_back(std::to_string(frame) + ":screenshot " + path);
    }
    // Answers with a single match that bears whatever name was asked for, so a test can recognise
    // its own request in the output.
    nlohmann::json find(const std::string& name) override {
        return nlohmann::json::array({{{"name", name}, {"visible", true}}});
    }
    nlohmann::json tree = {{"name", "root"}};
    nlohmann::json dump() override { return tree; }
    void quit() override { quitCalled = true; }

    // Runs frames until the script ends (or a limit, against a runaway).
    void runAll(Script& script, int limit = 1000) {
        for (frame = 0; frame < limit; ++frame)
            if (script.update(*this) == Script::State::Finished) return;
        FAIL() << "script did not finish";
    }
};

std::vector<std::string> run(const std::string& text) {
    Script script = Script::parse(text);
    FakeHost host;
    host.runAll(script);
    return host.calls;
}

}  // namespace

TEST(Script, ParseErrorsNameTheLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"jump 1", 1, "unknown command 'jump'"},
        {"# comment\n\nwait 1\ndown 1 2", 4, "'down' takes 3 argument(s), got 2"},
        {"tap 10 20 30", 1, "'tap' takes 2 argument(s), got 3"},
        {"wait soon", 1, "'soon' is not a number"},
        {"frames 1.5", 1, "'1.5' is not an integer"},
        {"down x 1 2", 1, "'x' is not an integer"},
        {"dump a b", 1, "'dump' takes 0 to 1 argument(s), got 2"},
        {"wait nan", 1, "'nan' is not a number"},
    };
    for (const Case& c : cases) {
        try {
            Script::parse(c.text);
            // Marks the test as failed without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.message(), c.message) << c.text;
            // message() is the bare text, while what() must also carry the line number.
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)),
                      std::string::npos);
        }
    }
}

TEST(Script, CommentsBlankLinesAndOptionalArguments) {
    Script script = Script::parse("# setup\n\n   back   # trailing\ndump\ndump out.json\n");
    // back, dump and dump with a path: neither the comment line nor the blank one counts as a
    // command.
    EXPECT_EQ(script.commandCount(), 3u);
}

TEST(Script, WaitsCountFramesOfTheVirtualClock) {
    // wait 0.05 at 60 fps is 3 frames; a frame in progress counts as the first one.
    auto calls = run("down 1 10 20\nframes 2\nmove 1 30 40\nwait 0.05\nup 1 30 40\nframes 0\nback");
    std::vector<std::string> expected = {"0:down 1 10 20", "2:move 1 30 40", "5:up 1 30 40",
                                         "5:back"};
    EXPECT_EQ(calls, expected);
}

TEST(Script, TapAndDragSpreadOverFrames) {
    // The tap is released one frame after it goes down, and the drag starts in that same frame.
    // Its 3 moves take one frame each, at thirds of the way, and the release needs one more: 1 + 3
    // + 1 = 5.
    auto calls = run("tap 5 6\ndrag 0 0 30 60 3\nback");
    std::vector<std::string> expected = {"0:down 0 5 6",   "1:up 0 5 6",     "1:down 0 0 0",
                                         "2:move 0 10 20", "3:move 0 20 40", "4:move 0 30 60",
                                         "5:up 0 30 60",   "5:back"};
    EXPECT_EQ(calls, expected);
}

TEST(Script, LifecycleScreenshotAndQuit) {
    // None of these commands waits, so they all run in frame 0; quit ends the script with back
    // still unread.
    Script script = Script::parse("deactivate\nactivate\nscreenshot a.png\nquit\nback");
    FakeHost host;
    host.runAll(script);
    std::vector<std::string> expected = {"0:deactivate", "0:activate", "0:screenshot a.png"};
    EXPECT_EQ(host.calls, expected);  // nothing after quit
    EXPECT_TRUE(host.quitCalled);
    EXPECT_TRUE(script.finished());
}

TEST(Script, FailureWhileRunningStopsWithItsLine) {
    // Parsing accepts this text, since only the host can tell that the file cannot be written. Its
    // plain runtime_error must come out as a ScriptError with the line of the command, blank line
    // included.
    Script script = Script::parse("wait 0.1\n\nscreenshot bad.png\nback");
    FakeHost host;
    try {
        host.runAll(script);
        FAIL() << "expected a script error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.message(), "cannot write bad.png");
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST(Script, DragNeedsAMove) {
    // Zero moves is a valid integer, so parsing passes and the error appears only when the command
    // runs.
    Script script = Script::parse("drag 0 0 1 1 0");
    FakeHost host;
    EXPECT_THROW(host.runAll(script), ScriptError);
}

TEST(Script, RegisteredCommandsParseRunWaitAndFail) {
    std::vector<std::string> seen;
    // The pattern asks for an integer and allows an optional text after it, so scene 3 and scene 4
    // x both fit, while scene one is refused by the parser before the handler is ever called.
    Script::registerCommand("scene", "iS", {}, [&seen](eng::ScriptCall& call) {
        if (call.integer(0) < 0) call.fail("no scene " + call.text(0));
        seen.push_back(call.text(0) + (call.has(1) ? call.text(1) : ""));
        call.waitFrames(2);
    });
    EXPECT_TRUE(Script::hasCommand("scene"));
    EXPECT_THROW(Script::parse("scene one"), ScriptError);

    // Each call waits 2 frames: scene 3 runs in frame 0, scene 4 in frame 2 and back in frame 4.
    Script script = Script::parse("scene 3\nscene 4 x\nback");
    FakeHost host;
    host.runAll(script);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4x"}));
    EXPECT_EQ(host.calls, std::vector<std::string>{"4:back"});

    Script failing = Script::parse("back\nscene -1");
    try {
        host.runAll(failing);
        FAIL() << "expected a script error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.message(), "no scene -1");
    }
}

TEST(Script, FindIsTraced) {
    eng::Trace::startRecording();
    Script script = Script::parse("find chef");
    FakeHost host;
    testing::internal::CaptureStdout();
    host.runAll(script);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"name\":\"chef\""), std::string::npos);
    // Has to stop the test on a mismatch, because the next lines index the first entry.
    ASSERT_EQ(recordedTrace().size(), 1u);
    EXPECT_EQ(recordedTrace()[0]["kind"], "find");
    EXPECT_EQ(recordedTrace()[0]["matches"][0]["name"], "chef");
    eng::Trace::stopRecording();
}

// The names a script can find: shown objects on both layers, each name once; hidden branches and
// unnamed objects add nothing.
TEST(Script, NamesListsEveryShownNamedObjectOnce) {
    Script script = Script::parse("names");
    FakeHost host;
    // Leaves the children key out altogether when none are given, so the walk also meets nodes
    // without it.
    auto node = [](const char* name, bool visible, nlohmann::json children = nullptr) {
        nlohmann::json n = {{"name", name}, {"visible", visible}};
        if (!children.is_null()) n["children"] = children;
        return n;
    };
    // The unnamed node adds no name but its child is still visited, giving the second knife that
    // must be dropped; hidden takes under with it. toast comes first in the result because the
    // JSON object keeps its keys sorted, classic before scene.
    host.tree = {{"scene", node("game", true,
                                {node("knife", true), node("", true, {node("knife", true)}),
                                 node("hidden", false, {node("under", true)})})},
                 {"classic", node("toast", true)}};
    testing::internal::CaptureStdout();
    host.runAll(script);
    EXPECT_EQ(nlohmann::json::parse(testing::internal::GetCapturedStdout()),
              nlohmann::json({"toast", "game", "knife"}));
}
