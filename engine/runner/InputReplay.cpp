/*
 * load reads a whole recording into a list of events and checks it on the way, so a bad line stops
 * the replay before anything is played. A single cursor, _next, then walks the list: update plays
 * what is due by the given frame, and takeAlertBoxAnswer may take one event out of turn with
 * update. The cursor only moves forward, so an event is consumed once. The end and handOver lines
 * are kept apart from the list and decide endFrame.
 */
#include "engine/runner/InputReplay.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/App.h"
#include "engine/runner/Script.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/PhotoPicker.h"

namespace eng {

namespace {

// A recording that stops without its end (a crash, a hang) plays on this long past its last
// event, time for the fault to show again.
constexpr uint64_t kTailFrames = 600;

// Matched by index with kPhaseValues, so both arrays must change together. These words are also
// what recordings contain; renaming one makes load refuse existing files.
constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
constexpr TouchPhase kPhaseValues[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                       TouchPhase::Cancelled};

}  // namespace

const char* InputReplay::phaseName(TouchPhase phase) {
    for (size_t i = 0; i < std::size(kPhaseValues); ++i)
        if (kPhaseValues[i] == phase) return kPhases[i];
    return "began";
}

std::optional<TouchPhase> InputReplay::phaseFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kPhaseValues); ++i)
        if (name == kPhases[i]) return kPhaseValues[i];
    return std::nullopt;
}

InputReplay InputReplay::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the recording " + path);
    InputReplay replay;
    std::string text;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + why);
    };
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty()) continue;
        // With exceptions turned off, malformed text yields a discarded value, which is no object,
        // so it too is reported with path and line number.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) fail("not a JSON object");
        try {
            if (lineNo == 1) {
                replay._seed = line.at("seed").get<uint64_t>();
                replay._args = line.at("args").get<std::vector<std::string>>();
                if (line.contains("clock")) replay._clock = line.at("clock").get<long long>();
                continue;
            }
            Event e;
            // A frame of -1 or 1.5 is refused here, since get would convert it to some other count
            // without complaint.
            if (!line.at("f").is_number_unsigned()) fail("frame is not a count");
            e.frame = line.at("f").get<uint64_t>();
            e.kind = line.at("e").get<std::string>();
            if (e.kind == "end") {
                replay._end = e.frame;
                continue;
            }
            if (e.kind == "handOver") {
                replay._handOver = e.frame;
                continue;
            }
            // Comes after the end check, so an end line is still read, but later events are
            // dropped before their own fields are looked at.
            if (replay._handOver) continue;
            if (e.kind == "touch") {
                e.touchId = line.at("id").get<int>();
                auto phase = phaseFromName(line.at("phase").get<std::string>());
                if (!phase) fail("unknown touch phase");
                e.phase = *phase;
            } else if (e.kind == "alert" || e.kind == "alertBox") {
                e.button = line.at("button").get<int>();
            } else if (e.kind == "photo") {
                e.text = line.at("file").get<std::string>();
            } else if (e.kind == "script") {
                e.text = line.at("command").get<std::string>();
            } else if (e.kind != "hover" && e.kind != "back" && e.kind != "activate" &&
                       e.kind != "deactivate" && e.kind != "cancel") {
                fail("unknown event '" + e.kind + "'");
            }
            if (e.kind == "touch" || e.kind == "hover") {
                // The float comes back unchanged: 0.1f is written as 0.10000000149011612 and
                // narrows to the same 0.1f.
                e.x = static_cast<float>(line.at("x").get<double>());
                e.y = static_cast<float>(line.at("y").get<double>());
            }
            // update stops at the first event that is not due, so an earlier frame listed behind
            // it would play late. Equal frames are fine and play in file order.
            if (!replay._events.empty() && e.frame < replay._events.back().frame)
                fail("frames out of order");
            replay._events.push_back(std::move(e));
        } catch (const nlohmann::json::exception& ex) {
            // Catches missing keys and wrong types. The runtime_error thrown by fail is not a json
            // exception, so it passes through without being wrapped again.
            fail(ex.what());
        }
    }
    if (lineNo == 0) throw std::runtime_error(path + ": empty recording");
    return replay;
}

uint64_t InputReplay::endFrame() const {
    // The hand-over wins even when an end line was read as well.
    if (_handOver) return *_handOver;
    if (_end) return *_end;
    // With a last event at frame 1200 the replay ends at 1800; with no events it is finished at
    // frame 0.
    return _events.empty() ? 0 : _events.back().frame + kTailFrames;
}

std::optional<int> InputReplay::takeAlertBoxAnswer(uint64_t frame) {
    if (_next >= _events.size()) return std::nullopt;
    const Event& e = _events[_next];
    // Only the very next event counts: an alertBox waiting behind another event is not searched
    // for, which keeps the recorded order.
    if (e.kind != "alertBox" || e.frame > frame) return std::nullopt;
    ++_next;
    return e.button;
}

void InputReplay::update(App& app, uint64_t frame, ScriptHost& host) {
    while (_next < _events.size() && _events[_next].frame <= frame) {
        // The cursor moves on before the event is played, so if the call below leads to
        // takeAlertBoxAnswer, that sees the following event and not this one.
        const Event& e = _events[_next++];
        if (e.kind == "touch")
            app.processTouch(e.touchId, e.phase, e.x, e.y);
        else if (e.kind == "hover")
            app.hover(e.x, e.y);
        else if (e.kind == "back")
            app.pressBack();
        else if (e.kind == "activate" || e.kind == "deactivate")
            app.setActive(e.kind == "activate");
        else if (e.kind == "cancel")
            app.cancelTouches();
        else if (e.kind == "alert")
            NativeAlert::answer(e.button);
        // An alertBox not taken by its alert: the replay has gone another way, and the answer
        // belongs to no alert open now.
        else if (e.kind == "photo")
            PhotoPicker::shared().choose(e.text);
        else if (e.kind == "script")
            Script::parse(e.text).update(host);
    }
}

}  // namespace eng
