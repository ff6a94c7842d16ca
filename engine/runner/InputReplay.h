#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Touch.h"

namespace eng {

class App;
class ScriptHost;

// A recording made by InputRecorder, played into the app frame by frame through the same calls
// that real input takes.
class InputReplay {
  public:
    struct Event {
        uint64_t frame = 0;
        // touch, hover, back, activate, deactivate, cancel, alert, alertBox, photo, script
        std::string kind;
        int touchId = 0;
        TouchPhase phase = TouchPhase::Began;
        float x = 0;
        float y = 0;
        int button = 0;    // alert, alertBox
        std::string text;  // photo: the file; script: the command
    };

    // Throws std::runtime_error naming the file and line when it cannot be read.
    static InputReplay load(const std::string& path);

    uint64_t seed() const { return _seed; }
    const std::vector<std::string>& args() const { return _args; }
    // The recorded run's wall clock at its start (Runtime::startEpochMilliseconds), if written.
    std::optional<long long> clock() const { return _clock; }
    const std::vector<Event>& events() const { return _events; }
    // The frame at whose start the recorded run stopped; without one (a crash), 10 s past the
    // last event. A monkey run's recording stops where the app's own play took over.
    uint64_t endFrame() const;
    // The app's own play took over from the monkey: the replay hands over there too, and what
    // the app's play sent is left out, since it plays live again.
    bool handsOver() const { return _handOver.has_value(); }

    // Plays the events of `frame` (and any earlier ones not yet played); script commands run
    // on `host`.
    void update(App& app, uint64_t frame, ScriptHost& host);
    bool finished(uint64_t frame) const { return frame >= endFrame(); }
    // The button that the recorded run's message box answered the alert showing now with, when
    // it is the next event due by `frame`; it is then played.
    std::optional<int> takeAlertBoxAnswer(uint64_t frame);

    static const char* phaseName(TouchPhase phase);
    static std::optional<TouchPhase> phaseFromName(const std::string& name);

  private:
    uint64_t _seed = 0;
    std::vector<std::string> _args;
    std::optional<long long> _clock;
    std::vector<Event> _events;
    std::optional<uint64_t> _end;
    std::optional<uint64_t> _handOver;
    size_t _next = 0;
};

}  // namespace eng
