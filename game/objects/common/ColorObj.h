#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace lumo {

class EndingScreen;

// The full-screen picker of the painting tools: 20 brush shapes, colours or stickers in a grid
// of 4 x 5 swatches over a dimmed screen, and a back button.
class ColorObj : public eng::Sprite {
  public:
    static constexpr int BRUSHES = 0;
    static constexpr int COLOURS = 1;
    static constexpr int STICKERS = 2;
    static constexpr std::array<uint32_t, 20> colorList = {
        0xFF0000, 0xF5A112, 0xD56A00, 0x7D3302, 0xFFEFCC, 0xFFE54C, 0xB0D717,
        0x45A945, 0x6DDEBC, 0x72D2FC, 0x458CF5, 0x3151CE, 0xFFAACC, 0xFF4DA6,
        0xC26BE9, 0x8F2292, 0xFFFFFF, 0xD5D5D5, 0x746058, 0x000000};

    explicit ColorObj(EndingScreen& ending);
    ~ColorObj() override;

    void init(int set);
    int type() const { return _type; }

  private:
    void arm();
    void disarm();
    void pick(int i);
    void close();

    EndingScreen& _ending;
    eng::Button* _backBtn = nullptr;
    std::vector<eng::Image*> vImg;
    std::vector<uint64_t> _listeners;
    uint64_t _backListener = 0;
    int _type = COLOURS;
    bool _closing = false;
};

}  // namespace lumo
