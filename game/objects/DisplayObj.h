#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Sprite.h"

namespace eng {
class Button;
class Image;
class Quad;
}  // namespace eng

namespace lumo {

class CookingHost;

// The modal item picker of a decoration category: a dimmed screen with the category's items in a
// grid; a touch on an item picks it at once, the back button closes without a pick.
class DisplayObj : public eng::Sprite {
  public:
    static const std::vector<int> iconData;  // the categories that have a picker
    static constexpr double OPEN_TIME = 0.3;
    static constexpr double CLOSE_DELAY = 0.2;

    explicit DisplayObj(CookingHost& game);
    ~DisplayObj() override;

    void init(int category);

    // Where item i of a category of `count` items has its anchor point.
    static eng::Point gridPlace(int i, int count);
    // The anchor's distance from the item's top-left corner.
    static float gridAnchor(int count);

    int type() const { return _type; }

  private:
    void pick(int index);
    void close();
    void disarm();

    CookingHost& _inGame;
    eng::Quad* mk = nullptr;
    std::vector<std::vector<eng::Image*>> iconArr;
    std::vector<eng::Sprite*> _pages;
    eng::Button* backBtn = nullptr;
    int _type = 0;
    int _realSlot = 0;
    std::vector<std::pair<eng::Image*, uint64_t>> _listeners;
    uint64_t _backListener = 0;
};

}  // namespace lumo
