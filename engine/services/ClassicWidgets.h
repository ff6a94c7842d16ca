#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Rectangle.h"

namespace eng {

namespace classic {
class Sprite;
class TextField;
}  // namespace classic

// The plain widgets of the engine's own boxes on the classic layer (the photo picker, the
// alert box): centred bold labels and rounded buttons.
class ClassicWidgets {
  public:
    static std::unique_ptr<classic::TextField> label(const std::string& text, float width, int size,
                                                     uint32_t color);
    // A rounded button added to `parent`; `action` runs on click.
    static classic::Sprite* addButton(classic::Sprite& parent, const std::string& name,
                                      const std::string& text, Rectangle area, uint32_t fill,
                                      std::function<void()> action);
};

}  // namespace eng
