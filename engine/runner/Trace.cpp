/*
 * Turns trace events into single-line JSON and hands each to whichever outputs are on: a file, a
 * sink function and an in-memory recording. All of them, and the current virtual time, live in one
 * static State shared by the process, with no locking. The time has to be set before emitting,
 * since a line carries the last value set, 0 at first.
 */
#include "engine/runner/Trace.h"

#include <cmath>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

nlohmann::json toJson(const TraceValue& v) {
    using Type = TraceValue::Type;
    switch (v.type()) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return v.boolean();
        case Type::Int:
            return v.integer();
        case Type::Unsigned:
            return v.unsignedInteger();
        case Type::Double:
            return v.number();
        case Type::String:
            return v.text();
        case Type::Json:
            // The false keeps parse from throwing on malformed text.
            return nlohmann::json::parse(v.text(), nullptr, false);
        case Type::List: {
            nlohmann::json out = nlohmann::json::array();
            for (const TraceValue& item : v.items()) out.push_back(toJson(item));
            return out;
        }
        case Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            // keys() and items() run in parallel: entry i of one belongs to entry i of the other.
            for (std::size_t i = 0; i < v.keys().size(); ++i)
                out[v.keys()[i]] = toJson(v.items()[i]);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

struct Trace::State {
    std::unique_ptr<std::ofstream> file;
    bool recording = false;
    std::vector<std::string> lines;
    std::vector<std::string> kinds;
    std::function<void(const std::string&)> sink;
    double t = 0;
};

Trace::State& Trace::state() {
    static State s;
    return s;
}

// The current file is replaced only once the new one has opened, so a failed open leaves tracing
// as it was.
bool Trace::open(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) return false;
    state().file = std::move(file);
    return true;
}

void Trace::close() {
    state().file.reset();
}

void Trace::startRecording() {
    state().recording = true;
    state().lines.clear();
    state().kinds.clear();
}

// Discards the lines as well, so read recorded() before stopping; it returns a reference to this
// same list.
void Trace::stopRecording() {
    state().recording = false;
    state().lines.clear();
    state().kinds.clear();
}

const std::vector<std::string>& Trace::recorded() {
    return state().lines;
}

const std::vector<std::string>& Trace::recordedKinds() {
    return state().kinds;
}

void Trace::setSink(std::function<void(const std::string& line)> sink) {
    state().sink = std::move(sink);
}

bool Trace::enabled() {
    return state().file || state().recording || state().sink;
}

void Trace::setTime(double t) {
    state().t = t;
}

double Trace::time() {
    return state().t;
}

void Trace::emit(const std::string& kind, const TraceValue& fields) {
    State& s = state();
    if (!s.file && !s.recording && !s.sink) return;
    // Fields named "t" or "kind" give way to the line's own.
    nlohmann::json line = toJson(fields);
    // Anything but an object, null included, is replaced by an empty one, so the line then holds
    // just its time and kind.
    if (!line.is_object()) line = nlohmann::json::object();
    // Milliseconds are enough and keep lines stable across float noise.
    line["t"] = std::round(s.t * 1000.0) / 1000.0;
    line["kind"] = kind;
    std::string text = line.dump();
    if (s.file) {
        *s.file << text << '\n';
        // Lines already emitted stay in the file even if the process dies later.
        s.file->flush();
    }
    if (s.sink) s.sink(text);
    if (s.recording) {
        // Comes last because it moves the text away, which the file and the sink need first.
        s.lines.push_back(std::move(text));
        s.kinds.push_back(kind);
    }
}

}  // namespace eng
