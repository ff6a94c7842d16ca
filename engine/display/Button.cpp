/*
 * Turns the touches bound to a button into a pressed look and a trigger. The constructor adds one
 * Image child and a TOUCH listener, and each handled phase calls setDown, the one method that
 * changes _down and restyles the child. The texture setters go through setDown too, so a swap
 * shows at once in the current state.
 */
#include "engine/display/Button.h"

#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/textures/Texture.h"

namespace eng {

Button::Button(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down)
    : _up(std::move(up)), _downTexture(std::move(down)) {
    _body = addChild(std::make_unique<Image>(_up));
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const Touch* touch = static_cast<TouchEvent&>(e).getTouch(this);
        if (!touch) return;
        if (!enabled) {
            setDown(false);
            return;
        }
        Rectangle bounds = getBounds(nullptr);
        bool over = bounds.contains({touch->globalX, touch->globalY});
        switch (touch->phase) {
            case TouchPhase::Began:
                setDown(true);
                break;
            case TouchPhase::Moved:
                setDown(over);
                break;
            case TouchPhase::Ended: {
                bool wasDown = _down;
                setDown(false);
                // Sent last, after the state is reset, because a handler may destroy the button.
                if (over && wasDown) dispatchEventWith(Event::TRIGGERED, true);
                break;
            }
            case TouchPhase::Cancelled:
                setDown(false);
                break;
        }
    });
}

void Button::setUpTexture(std::shared_ptr<Texture> up) {
    _up = std::move(up);
    setDown(_down);
}

void Button::setDownTexture(std::shared_ptr<Texture> down) {
    _downTexture = std::move(down);
    setDown(_down);
}

void Button::setDown(bool down) {
    _down = down;
    _body->setTexture(down && _downTexture ? _downTexture : _up);
    _body->readjustSize();
    float s = down && !_downTexture ? scaleWhenDown : 1;
    _body->setScale(s);
    // Shrink around the centre of the up picture.
    float w = _up ? _up->width() : 0, h = _up ? _up->height() : 0;
    // With a 100 wide picture and scale 0.9 the offset is 100 * 0.1 / 2 = 5, so it covers 5 to 95.
    _body->setPosition(w * (1 - s) / 2, h * (1 - s) / 2);
}

}  // namespace eng
