/*
 * Checks the trace as text: each emitted event becomes one JSON line stamped with the current time
 * and its kind, written to an opened file or kept in memory while recording. The trace is reached
 * through static calls, so its state is shared by the tests, and each one must close or stop what
 * it started. The later tests build the expected line with nlohmann::json and compare it byte for
 * byte with what the trace wrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/runner/Trace.h"
#include "support/RecordedTrace.h"

using eng::Trace;
using eng::TraceValue;

TEST(Trace, OneJsonObjectALineWithTimeAndKind) {
    const auto path = std::filesystem::temp_directory_path() / "lumo-trace-test.jsonl";
    ASSERT_TRUE(Trace::open(path.string()));
    Trace::setTime(1.25);
    Trace::emit("sound", {{"name", "csound1"}, {"loops", 2}});
    // The time stays set for later lines and is written to three decimals, so both events below
    // carry 0.333.
    Trace::setTime(1.0 / 3.0);
    Trace::emit("back");
    // Fields never replace the stamp.
    Trace::emit("toast", {{"t", 99}, {"kind", "other"}, {"text", "안녕"}});
    Trace::close();
    // Emitting with nothing open is silently ignored, which is why three lines are expected and
    // not four.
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
    // Read before recording stops, while the recorded lines are still held.
    ASSERT_EQ(recordedTrace().size(), 1u);
    EXPECT_EQ(recordedTrace()[0]["kind"], "kept");
    Trace::stopRecording();
    EXPECT_FALSE(Trace::enabled());
    // A file that cannot be created is reported by the return value, not by an exception.
    EXPECT_FALSE(Trace::open("/nonexistent-dir/x/trace.jsonl"));
}

namespace {

// The line as the trace wrote it while its callers handed it JSON values directly.
std::string jsonLine(const std::string& kind, const nlohmann::json& fields) {
    // nlohmann::json keeps object keys sorted, so the expected line is in key order whatever order
    // the fields were given in.
    nlohmann::json line = {{"t", 0.5}, {"kind", kind}};
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it.key() != "t" && it.key() != "kind") line[it.key()] = it.value();
    return line.dump();
}

// Records a single event at the same fixed time as the expected line. The line is copied out
// before recording stops, and at(0) throws if nothing was recorded.
std::string tracedLine(const std::string& kind, const TraceValue& fields) {
    Trace::startRecording();
    Trace::setTime(0.5);
    Trace::emit(kind, fields);
    std::string line = Trace::recorded().at(0);
    Trace::stopRecording();
    return line;
}

}  // namespace

// The same braces give the same bytes as JSON values did, so recorded traces stay comparable.
#define SAME_LINE(...) \
    EXPECT_EQ(tracedLine("k", TraceValue __VA_ARGS__), jsonLine("k", nlohmann::json __VA_ARGS__))

// Compares the two ways of writing over number types, nesting, repeated keys, containers and
// escapes.
TEST(Trace, FieldsWriteTheBytesThatJsonValuesWrote) {
    SAME_LINE({{"s", "text"},
               {"i", -3},
               {"u", std::size_t{7}},
               {"d", 0.1},
               {"whole", 2.0},
               {"f", 0.1f},
               {"b", true},
               {"n", nullptr}});
    // The two ends of the 64-bit ranges: the first does not fit a signed integer, and a double
    // would lose digits of both.
    SAME_LINE({{"big", std::numeric_limits<std::uint64_t>::max()},
               {"low", std::numeric_limits<std::int64_t>::min()}});
    SAME_LINE({{"list", {1, "two", 3.5}}, {"obj", {{"a", 1}, {"b", {{"c", false}}}}}});
    // A pair led by a string reads as a field only inside a list of such pairs.
    SAME_LINE({{"pair", {"a", 1}}, {"pairs", {{"a", 1}, {"b", 2}}}, {"mixed", {{"a", 1}, 2}}});
    SAME_LINE({{"a", 1}, {"a", 2}, {"b", 3}});  // the first of two same keys stands
    SAME_LINE({{"t", 99}, {"kind", "other"}, {"z", 1}});
    SAME_LINE({{"v", std::vector<std::string>{"x", "y"}}, {"e", std::vector<int>{}}});
    SAME_LINE({{"text", "안녕 \"q\"\n\t\\"}});
    SAME_LINE({1, 2});  // no object: no fields
    // Empty braces make a null value, which leaves only the time and the kind.
    SAME_LINE({});
}

TEST(Trace, FieldsBuiltStepByStepOrFromJsonText) {
    TraceValue fields = TraceValue::object();
    // Calls to set can be chained. Here b goes in before a, yet the written line must have them in
    // key order.
    fields.set("b", 1).set("a", TraceValue::list());
    fields.set("b", 2.5);  // replaced in place
    // A value made without a type becomes a list at its first push. From then on it refuses set,
    // just as an object refuses push.
    TraceValue items;
    items.push("x");
    items.push({{"y", 1}});
    fields.set("items", items);
    fields.set("held", TraceValue::fromJson(R"({"z":[1,-2,3.25,"w"],"q":null})"));
    nlohmann::json expected = {{"b", 2.5}, {"a", nlohmann::json::array()}};
    expected["items"] = {"x", {{"y", 1}}};
    expected["held"] = {{"z", {1, -2, 3.25, "w"}}, {"q", nullptr}};
    EXPECT_EQ(tracedLine("k", fields), jsonLine("k", expected));
    EXPECT_THROW(items.set("key", 1), std::logic_error);
    EXPECT_THROW(fields.push(1), std::logic_error);
}
