#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runner/TraceValue.h"

namespace eng {

// One JSON object a line for every observable effect, stamped with the app's virtual time "t" and
// a "kind". Everything is a no-op until a file is opened or recording starts, so callers emit
// freely.
class Trace {
  public:
    // Opens (truncates) the trace file; false when it cannot be written.
    static bool open(const std::string& path);
    static void close();
    // Keeps emitted lines in memory as well, as the text written for each (tests read them back).
    static void startRecording();
    static void stopRecording();
    static const std::vector<std::string>& recorded();
    // The kind of each recorded line, in the same order, so readers can pick lines unparsed.
    static const std::vector<std::string>& recordedKinds();

    // Every line also goes here (the web page's console); nullptr: nowhere.
    static void setSink(std::function<void(const std::string& line)> sink);

    static bool enabled();
    // Virtual time of the frame in progress, set by the application loop.
    static void setTime(double t);
    static double time();

    // Writes {"t": time, "kind": kind, ...fields}. Fields must be an object (or null).
    static void emit(const std::string& kind, const TraceValue& fields = TraceValue::object());

  private:
    struct State;
    static State& state();
};

}  // namespace eng
