#include "engine/runner/Trace.h"

#include <cmath>

namespace eng {

struct Trace::State {
    std::unique_ptr<std::ofstream> file;
    bool recording = false;
    std::vector<nlohmann::json> lines;
    double t = 0;
};

Trace::State& Trace::state() {
    static State s;
    return s;
}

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
}

void Trace::stopRecording() {
    state().recording = false;
    state().lines.clear();
}

const std::vector<nlohmann::json>& Trace::recorded() {
    return state().lines;
}

bool Trace::enabled() {
    return state().file || state().recording;
}

void Trace::setTime(double t) {
    state().t = t;
}

double Trace::time() {
    return state().t;
}

void Trace::emit(const std::string& kind, const nlohmann::json& fields) {
    State& s = state();
    if (!s.file && !s.recording) return;
    // Milliseconds are enough and keep lines stable across float noise.
    nlohmann::json line = {{"t", std::round(s.t * 1000.0) / 1000.0}, {"kind", kind}};
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() != "t" && it.key() != "kind") line[it.key()] = it.value();
        }
    }
    if (s.file) {
        *s.file << line.dump() << '\n';
        s.file->flush();
    }
    if (s.recording) s.lines.push_back(std::move(line));
}

}  // namespace eng
