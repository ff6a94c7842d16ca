#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runner/Trace.h"

using eng::Trace;

TEST(Trace, OneJsonObjectALineWithTimeAndKind) {
    const auto path = std::filesystem::temp_directory_path() / "lumo-trace-test.jsonl";
    ASSERT_TRUE(Trace::open(path.string()));
    Trace::setTime(1.25);
    Trace::emit("sound", {{"name", "csound1"}, {"loops", 2}});
    Trace::setTime(1.0 / 3.0);
    Trace::emit("back");
    // Fields never replace the stamp.
    Trace::emit("toast", {{"t", 99}, {"kind", "other"}, {"text", "안녕"}});
    Trace::close();
    Trace::emit("afterClose");

    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              nlohmann::json({{"t", 1.25}, {"kind", "sound"}, {"name", "csound1"}, {"loops", 2}}));
    EXPECT_EQ(lines[1], nlohmann::json({{"t", 0.333}, {"kind", "back"}}));
    EXPECT_EQ(lines[2]["t"], 0.333);
    EXPECT_EQ(lines[2]["kind"], "toast");
    EXPECT_EQ(lines[2]["text"], "안녕");
    std::filesystem::remove(path);
}

TEST(Trace, DisabledUntilOpenedOrRecording) {
    EXPECT_FALSE(Trace::enabled());
    Trace::emit("lost");
    Trace::startRecording();
    EXPECT_TRUE(Trace::enabled());
    Trace::emit("kept", {{"n", 1}});
    ASSERT_EQ(Trace::recorded().size(), 1u);
    EXPECT_EQ(Trace::recorded()[0]["kind"], "kept");
    Trace::stopRecording();
    EXPECT_FALSE(Trace::enabled());
    EXPECT_FALSE(Trace::open("/nonexistent-dir/x/trace.jsonl"));
}
