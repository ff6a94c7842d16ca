/*
 * Turns each event into one JSON object and hands it to write, which puts it on a line of its own
 * and flushes. open has to come first: it writes the header line from which the replay takes seed,
 * arguments and clock, and until the file is open write drops what it is given. Event lines share
 * the keys f for the frame and e for the kind; InputReplay::load reads the same names, so a kind
 * added or renamed here must be changed there too.
 */
#include "engine/runner/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Runtime.h"
#include "engine/runner/InputReplay.h"

namespace eng {

bool InputRecorder::open(const std::string& path, uint64_t seed,
                         const std::vector<std::string>& args) {
    _file.open(path, std::ios::trunc);
    if (!_file) return false;
    write(nlohmann::json{
        {"seed", seed}, {"args", args}, {"clock", Runtime::shared().startEpochMilliseconds()}}
              .dump());
    return true;
}

void InputRecorder::touch(uint64_t frame, int touchId, TouchPhase phase, float x, float y) {
    // Floats widen to doubles exactly and the JSON keeps every digit, so replay gets the bits.
    write(nlohmann::json{{"f", frame},
                         {"e", "touch"},
                         {"id", touchId},
                         {"phase", InputReplay::phaseName(phase)},
                         {"x", static_cast<double>(x)},
                         {"y", static_cast<double>(y)}}
              .dump());
}

void InputRecorder::hover(uint64_t frame, float x, float y) {
    write(nlohmann::json{
        {"f", frame}, {"e", "hover"}, {"x", static_cast<double>(x)}, {"y", static_cast<double>(y)}}
              .dump());
}

void InputRecorder::back(uint64_t frame) {
    // Each inner list is a pair that starts with a string, so json builds an object: frame 12
    // gives {"e":"back","f":12}.
    write(nlohmann::json{{"f", frame}, {"e", "back"}}.dump());
}

void InputRecorder::active(uint64_t frame, bool active) {
    write(nlohmann::json{{"f", frame}, {"e", active ? "activate" : "deactivate"}}.dump());
}

void InputRecorder::cancel(uint64_t frame) {
    write(nlohmann::json{{"f", frame}, {"e", "cancel"}}.dump());
}

void InputRecorder::alert(uint64_t frame, int button) {
    write(nlohmann::json{{"f", frame}, {"e", "alert"}, {"button", button}}.dump());
}

void InputRecorder::alertBox(uint64_t frame, int button) {
    write(nlohmann::json{{"f", frame}, {"e", "alertBox"}, {"button", button}}.dump());
}

void InputRecorder::photo(uint64_t frame, const std::string& file) {
    write(nlohmann::json{{"f", frame}, {"e", "photo"}, {"file", file}}.dump());
}

void InputRecorder::script(uint64_t frame, const std::string& command) {
    write(nlohmann::json{{"f", frame}, {"e", "script"}, {"command", command}}.dump());
}

void InputRecorder::handOver(uint64_t frame) {
    write(nlohmann::json{{"f", frame}, {"e", "handOver"}}.dump());
}

void InputRecorder::end(uint64_t frame) {
    write(nlohmann::json{{"f", frame}, {"e", "end"}}.dump());
}

void InputRecorder::write(const std::string& line) {
    if (!_file.is_open()) return;
    // dump without an indent adds no line breaks and escapes those inside strings, so a record
    // stays on the single line that load reads with getline.
    _file << line << '\n';
    _file.flush();
}

}  // namespace eng
