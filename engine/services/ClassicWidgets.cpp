/*
 * Builds labels and buttons for boxes on the classic layer. label() returns a field the caller
 * owns and places, while addButton() hands its sprite to the parent and returns a plain pointer to
 * it. A button is two nested round rectangles under a label().
 */
#include "engine/services/ClassicWidgets.h"

#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/TextField.h"

namespace eng {

std::unique_ptr<classic::TextField> ClassicWidgets::label(const std::string& text, float width,
                                                          int size, uint32_t color) {
    auto field = std::make_unique<classic::TextField>(width);
    field->font = "Verdana";
    field->bold = true;
    field->size = size;
    field->color = color;
    field->align = HAlign::Center;
    field->text = text;
    // The text is no mouse target of its own, so it does not take clicks meant for the button
    // under it.
    field->mouseEnabled = false;
    return field;
}

classic::Sprite* ClassicWidgets::addButton(classic::Sprite& parent, const std::string& name,
                                           const std::string& text, Rectangle area, uint32_t fill,
                                           std::function<void()> action) {
    auto button = std::make_unique<classic::Sprite>();
    button->name = name;
    button->setPosition(area.x, area.y);
    auto* shape = button->addChild(std::make_unique<classic::Shape>());
    shape->graphics.beginFill(0x5B3A29);
    shape->graphics.drawRoundRect(0, 0, area.width, area.height, area.height);
    shape->graphics.beginFill(fill);
    // Inset by 3 on each side, which leaves the darker shape as a border: a 170 x 60 button gets a
    // 164 x 54 fill.
    shape->graphics.drawRoundRect(3, 3, area.width - 6, area.height - 6, area.height - 6);
    shape->graphics.endFill();
    auto* field =
        button->addChild(label(text, area.width, static_cast<int>(area.height * 0.42f), 0xFFFFFF));
    // Centred by the measured height, so the text and its size must be set first.
    field->y = (area.height - field->textHeight()) / 2;
    button->addEventListener(classic::MouseEvent::CLICK, [action](Event&) { action(); });
    return parent.addChild(std::move(button));
}

}  // namespace eng
