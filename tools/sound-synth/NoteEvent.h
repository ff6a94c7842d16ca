#pragma once

#include <string>

namespace synth {

// A note of the sequencer, in beats; freq 0 plays the instrument at its own pitch.
struct NoteEvent {
    std::string instrument;
    double beat = 0;
    double beats = 1;
    double freq = 0;
    double velocity = 1;
};

}  // namespace synth
