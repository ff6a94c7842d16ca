#pragma once

#include <vector>

#include "Audio.h"
#include "Recipe.h"

namespace synth {

// Turns a recipe into normalised samples: layers and sequenced notes are mixed,
// echoed, wrapped into a seamless loop when asked, and set to the loudness of their kind.
class Synth {
  public:
    // Throws std::runtime_error for a sound longer than ten minutes.
    static Audio render(const Recipe& recipe);

    // Every layer the recipe sounds, with repeats and notes resolved.
    static std::vector<LayerSpec> concreteLayers(const Recipe& recipe);
};

}  // namespace synth
