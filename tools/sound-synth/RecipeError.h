#pragma once

#include <stdexcept>
#include <string>

namespace synth {

// A recipe that cannot be read; the message names the recipe and the line.
class RecipeError : public std::runtime_error {
  public:
    RecipeError(const std::string& recipe, int line, const std::string& what)
        : std::runtime_error(recipe + ":" + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

}  // namespace synth
