#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/events/Touch.h"

namespace eng {

// Writes every input event that reaches the app, stamped with its frame, one JSON line each,
// after a first line with the run's seed, options and wall clock at its start; InputReplay plays
// the file back. Each line
// is flushed, so a run that crashes still leaves its events.
class InputRecorder {
  public:
    // Truncates `path`; false when it cannot be written.
    bool open(const std::string& path, uint64_t seed, const std::vector<std::string>& args);
    bool isOpen() const { return _file.is_open(); }

    void touch(uint64_t frame, int touchId, TouchPhase phase, float x, float y);
    void hover(uint64_t frame, float x, float y);
    void back(uint64_t frame);
    void active(uint64_t frame, bool active);
    void cancel(uint64_t frame);
    // Answers the player gives outside the touch path: a native alert's button, a picked photo.
    void alert(uint64_t frame, int button);
    // An alert answered in the system's message box while it showed, inside that frame.
    void alertBox(uint64_t frame, int button);
    void photo(uint64_t frame, const std::string& file);
    // A script command that only looks (a screenshot, a find), done again on replay so that
    // the trace holds what it showed.
    void script(uint64_t frame, const std::string& command);
    // The frame at which the app's own play took over from the monkey: what follows is its.
    void handOver(uint64_t frame);
    // The frame at whose start the run stopped.
    void end(uint64_t frame);

  private:
    void write(const std::string& line);
    std::ofstream _file;
};

}  // namespace eng
