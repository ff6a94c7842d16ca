#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EchoSpec.h"
#include "LayerSpec.h"
#include "NoteEvent.h"
#include "SoundKind.h"

namespace synth {

struct Recipe {
    std::string name;
    int rate = 44100;
    int channels = 1;
    unsigned seed = 1;
    double length = 0;     // seconds; 0 = until the last layer ends
    double peakDb = -1.5;  // ceiling of the peaks after the loudness is set
    // Loudness: the kind's target plus levelDb. Unless a recipe names its kind, a loop is music
    // and anything else an effect.
    std::optional<SoundKind> kind;
    double levelDb = 0;
    double tempo = 120;
    bool loop = false;  // length is the sequence length, the tail wraps into the start
    EchoSpec echo;
    std::vector<LayerSpec> layers;
    std::map<std::string, LayerSpec> instruments;
    std::vector<NoteEvent> notes;

    SoundKind soundKind() const {
        return kind ? *kind : loop ? SoundKind::Music : SoundKind::Effect;
    }
    double targetDb() const { return targetLoudness(soundKind()) + levelDb; }
};

}  // namespace synth
