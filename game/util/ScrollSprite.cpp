/*
 * Scrolls a row of items by moving the inner sprite _sp along x. initData() fills the row and
 * update() derives the range _dragMin to _dragMax from its width; init() attaches the listeners
 * and returns the row to its start. From then on onTouch() moves the row with the finger, while
 * onFrame() measures the speed during a drag and handles gliding, bouncing and pull-back after it.
 */
#include "game/util/ScrollSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/events/TouchEvent.h"

namespace lumo {

namespace {
constexpr float FRICTION = 0.95f;
constexpr float BOUNCE = -0.2f;
constexpr float PULL_BACK = 0.2f;
}  // namespace

ScrollSprite::ScrollSprite() {
    name = "scrollSprite";
    auto sp = std::make_unique<eng::Sprite>();
    sp->name = "scrollInner";
    _sp = addChild(std::move(sp));
}

ScrollSprite::~ScrollSprite() = default;

void ScrollSprite::initData(const std::vector<eng::DisplayObject*>& items, eng::Rectangle window,
                            int /*direction*/, float spacing, bool clip) {
    // An item that has since moved to another parent is skipped, as the strip no longer owns it.
    for (eng::DisplayObject* item : _data)
        if (item->parent() == _sp) _spare.push_back(_sp->removeChild(item));
    _data = items;
    for (size_t i = 0; i < _data.size(); ++i) {
        eng::DisplayObject* item = _data[i];
        // An item used before is owned by _spare and has no parent to be taken from, so it is
        // looked for here first.
        auto kept = std::find_if(_spare.begin(), _spare.end(),
                                 [item](const auto& s) { return s.get() == item; });
        if (kept != _spare.end()) {
            _sp->addChild(std::move(*kept));
            _spare.erase(kept);
        } else {
            _sp->addChild(item->removeFromParent());
        }
        item->x = static_cast<float>(i) * spacing;
    }
    _rect = window;
    if (clip)
        clipRect = window;
    else
        clipRect.reset();
    update();
}

void ScrollSprite::init() {
    // Drops earlier listeners, so a repeated init() does not handle each event twice.
    destroy();
    _touchListener =
        _sp->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { onTouch(e); });
    _frameListener = addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) { onFrame(); });
    _dragSpeed = 0;
    _dragBack = 0;
    _drag = false;
    _sp->setPosition(0, 0);
}

void ScrollSprite::destroy() {
    if (_touchListener) _sp->removeEventListener(eng::TouchEvent::TOUCH, _touchListener);
    if (_frameListener) removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
    _touchListener = _frameListener = 0;
    _drag = false;
}

// A row 500 wide in a window of 300 may move to x -200. A row that fits, or an empty one, gets 0
// for both limits. Bounds are taken in the row's own space, so its current scroll position does
// not matter.
void ScrollSprite::update() {
    const eng::Rectangle b = _sp->getBounds(_sp);
    const float width = _sp->numChildren() ? b.x + b.width : 0;
    _dragMax = 0;
    _dragMin = std::min(0.f, -(width - _rect.width));
}

void ScrollSprite::onTouch(eng::Event& event) {
    const eng::Touch& t = static_cast<eng::TouchEvent&>(event).touch();
    switch (t.phase) {
        case eng::TouchPhase::Began:
            // The position of the last drag's frames is stale once a pull-back has moved it.
            _dragSpeed = 0;
            _dragBack = _sp->x;
            _drag = true;
            break;
        case eng::TouchPhase::Moved:
            // No limit is applied here; onFrame() eases an overshoot back once the finger lifts.
            if (_drag) _sp->x += t.getMovement(this).x;
            break;
        default:
            _drag = false;
            break;
    }
}

void ScrollSprite::onFrame() {
    float& x = _sp->x;
    if (_drag) {
        // The distance moved since the last frame, so a finger that rests before lifting leaves no
        // glide.
        _dragSpeed = x - _dragBack;
        _dragBack = x;
    } else if (x < _dragMin || x > _dragMax) {
        const float end = x < _dragMin ? _dragMin : _dragMax;
        _dragSpeed = 0;
        x += (end - x) * PULL_BACK;
        // Each step covers only a fifth of what is left and would never quite arrive, hence the
        // snap within 1 unit.
        if (std::abs(end - x) < 1) x = end;
    } else {
        x += _dragSpeed;
        if (x > _dragMax) {
            x = _dragMax;
            // Turns the glide round at a fifth of its speed: 10 becomes -2, then -1.9 after
            // friction.
            _dragSpeed *= BOUNCE;
        } else if (x < _dragMin) {
            x = _dragMin;
            _dragSpeed *= BOUNCE;
        }
    }
    if (_dragSpeed != 0) {
        _dragSpeed *= FRICTION;
        if (std::abs(_dragSpeed) < 1) _dragSpeed = 0;
    }
}

}  // namespace lumo
