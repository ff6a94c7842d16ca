#pragma once

#include <string>
#include <string_view>

#include "Recipe.h"

namespace synth {

// Reads the line-based recipe text (format in assets/sound/README.md).
// Throws RecipeError naming the recipe and the line on anything it does not understand.
class RecipeParser {
  public:
    static Recipe parse(std::string_view text, const std::string& name);
    static Recipe parseFile(const std::string& path);

    // Frequency of a note name such as "A4", "C#5" or "Bb2"; 0 if it is not one.
    static double noteFrequency(std::string_view note);
};

}  // namespace synth
