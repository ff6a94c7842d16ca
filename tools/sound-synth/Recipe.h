#pragma once

#include <map>
#include <string>
#include <vector>

#include "EchoSpec.h"
#include "LayerSpec.h"
#include "NoteEvent.h"

namespace synth {

struct Recipe {
    std::string name;
    int rate = 44100;
    int channels = 1;
    unsigned seed = 1;
    double length = 0;  // seconds; 0 = until the last layer ends
    double peakDb = -1.5;
    double tempo = 120;
    bool loop = false;  // length is the sequence length, the tail wraps into the start
    EchoSpec echo;
    std::vector<LayerSpec> layers;
    std::map<std::string, LayerSpec> instruments;
    std::vector<NoteEvent> notes;
};

}  // namespace synth
