#pragma once

namespace eng {

// Adds `brightness` (-1 .. 1) to every colour channel of what it covers; 1 flashes to white.
class BrightnessFilter {
  public:
    explicit BrightnessFilter(float brightness = 0) : brightness(brightness) {}
    float brightness;
};

}  // namespace eng
