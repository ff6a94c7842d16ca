/*
 * Moves properties of one display object from the values they hold when the tween starts to set
 * end values. The chained setters only collect channels, a delay and callbacks; advanceTime uses
 * up the delay, then calls start, which takes the properties away from older tweens of the same
 * object and reads the starting values. From then on each advance eases the elapsed share of the
 * time and writes the result. Started tweens share one list of raw pointers, so both finish and
 * the destructor take a tween off it.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"
#include "engine/display/Quad.h"

namespace eng {

namespace {
// Started, unfinished tweens, oldest first: a starting tween takes its properties from these.
std::vector<Tween*>& running() {
    static std::vector<Tween*> list;
    return list;
}

// Does nothing for a tween that is not listed, so the destructor may call it after finish or for a
// tween that never started.
void forget(Tween* t) {
    auto& list = running();
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

float read(DisplayObject* o, TweenProperty p) {
    switch (p) {
        case TweenProperty::X:
            return o->x;
        case TweenProperty::Y:
            return o->y;
        case TweenProperty::Rotation:
            return o->rotation;
        case TweenProperty::ScaleX:
            return o->scaleX;
        case TweenProperty::ScaleY:
            return o->scaleY;
        case TweenProperty::Alpha:
            return o->alpha;
        case TweenProperty::Brightness:
            return o->filter ? o->filter->brightness : 0;
        // A colour does not fit one float: start and apply carry it in startRgb and endRgb
        // instead.
        case TweenProperty::Color:
            return 0;
    }
    return 0;
}

void write(DisplayObject* o, TweenProperty p, float v) {
    switch (p) {
        case TweenProperty::X:
            o->x = v;
            break;
        case TweenProperty::Y:
            o->y = v;
            break;
        case TweenProperty::Rotation:
            o->rotation = v;
            break;
        case TweenProperty::ScaleX:
            o->scaleX = v;
            break;
        case TweenProperty::ScaleY:
            o->scaleY = v;
            break;
        case TweenProperty::Alpha:
            o->alpha = v;
            break;
        case TweenProperty::Brightness:
            // Created on the first write; until then read reports 0, so the tween starts from the
            // brightness the new filter gets.
            if (!o->filter) o->filter = std::make_unique<BrightnessFilter>(0);
            o->filter->brightness = v;
            break;
        case TweenProperty::Color:
            break;
    }
}

// Blends each byte by itself: from 0x000000 to 0xFF0000 at 0.5, red is 127.5, rounds to 128 and
// gives 0x800000. The clamp keeps a ratio outside 0..1 from spilling into the neighbouring
// channel.
uint32_t mixRgb(uint32_t from, uint32_t to, float r) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        float a = static_cast<float>((from >> shift) & 0xFF),
              b = static_cast<float>((to >> shift) & 0xFF);
        long v = std::lround(a + (b - a) * r);
        out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << shift;
    }
    return out;
}
}  // namespace

Tween::Tween(DisplayObject* target, double time, Ease ease)
    : _target(target), _time(std::max(0.0, time)), _ease(ease) {
    if (target) _targetLife = target->lifeToken();
}

Tween::~Tween() {
    forget(this);
}

// Keeps at most one channel per property: a repeated call replaces the end value, so the last one
// wins.
Tween& Tween::animate(TweenProperty property, float endValue) {
    for (Channel& c : _channels)
        if (c.property == property) {
            c.end = endValue;
            return *this;
        }
    Channel c;
    c.property = property;
    c.end = endValue;
    _channels.push_back(c);
    return *this;
}

Tween& Tween::moveTo(float x, float y) {
    return animate(TweenProperty::X, x).animate(TweenProperty::Y, y);
}

Tween& Tween::scaleTo(float scale) {
    return animate(TweenProperty::ScaleX, scale).animate(TweenProperty::ScaleY, scale);
}

Tween& Tween::fadeTo(float alpha) {
    return animate(TweenProperty::Alpha, alpha);
}

Tween& Tween::rotateTo(float radians) {
    return animate(TweenProperty::Rotation, radians);
}

Tween& Tween::tintTo(uint32_t rgb) {
    // Makes sure the channel exists; its float end stays unused, and the loop below stores the
    // real goal in endRgb.
    animate(TweenProperty::Color, 0);
    for (Channel& c : _channels)
        if (c.property == TweenProperty::Color) c.endRgb = rgb & 0xFFFFFF;
    return *this;
}

Tween& Tween::brightnessTo(float brightness) {
    return animate(TweenProperty::Brightness, brightness);
}

Tween& Tween::delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    _onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

Tween& Tween::ownedBy(const Lifetime& owner) {
    _owner = &owner;
    _ownerLife = owner.lifeToken();
    return *this;
}

// A tween made with a null target counts as gone and ends at its first advance. The _owner test is
// needed because an unset weak_ptr also reads as expired, which would end every tween without an
// owner.
bool Tween::gone() const {
    return !_target || _targetLife.expired() || (_owner && _ownerLife.expired());
}

DisplayObject* Tween::target() const {
    return _targetLife.expired() ? nullptr : _target;
}

bool Tween::isComplete() const {
    return _done;
}

// The tween itself runs on, even with no channels left, so its callbacks still come at their usual
// times.
void Tween::releaseProperty(TweenProperty property) {
    _channels.erase(std::remove_if(_channels.begin(), _channels.end(),
                                   [property](const Channel& c) { return c.property == property; }),
                    _channels.end());
}

bool Tween::animates(TweenProperty property) const {
    return std::any_of(_channels.begin(), _channels.end(),
                       [property](const Channel& c) { return c.property == property; });
}

void Tween::start() {
    _started = true;
    // Older tweens let go before the values are read below. If one had brought x to 40 on its way
    // to 100, this tween starts from 40 and the older one no longer writes x.
    for (Tween* older : running())
        if (older != this && older->_target == _target)
            for (const Channel& c : _channels) older->releaseProperty(c.property);
    running().push_back(this);
    // Only a Quad has a colour to read or write; on other targets the colour channel has no
    // effect.
    auto* quad = dynamic_cast<Quad*>(_target);
    for (Channel& c : _channels) {
        if (c.property == TweenProperty::Color)
            c.startRgb = quad ? quad->color : c.endRgb;
        else
            c.start = read(_target, c.property);
    }
}

void Tween::apply(float ratio) {
    float e = applyEase(_ease, ratio);
    for (const Channel& c : _channels) {
        if (c.property == TweenProperty::Color) {
            if (auto* quad = dynamic_cast<Quad*>(_target))
                quad->color = mixRgb(c.startRgb, c.endRgb, e);
        } else {
            write(_target, c.property, c.start + (c.end - c.start) * e);
        }
    }
}

void Tween::finish() {
    _done = true;
    forget(this);
}

void Tween::advanceTime(double passedTime) {
    if (_done) return;
    if (gone()) {
        finish();  // the target or owner is gone: end without callbacks
        return;
    }
    // Frame steps add up a hair short of their sum: within 1e-9 s of its end a time is up, as for
    // delayed calls.
    if (_delay > 0) {
        // With 0.5 s of delay left, a step of 0.2 leaves 0.3 and returns; a step of 0.7 ends the
        // delay and passes the remaining 0.2 on to the movement.
        if (passedTime + 1e-9 < _delay) {
            _delay -= passedTime;
            return;
        }
        passedTime = std::max(0.0, passedTime - _delay);
        _delay = 0;
    }
    if (!_started) {
        start();
        if (_onStart) _onStart();
        // The callback may have destroyed the target or owner, and apply below dereferences the
        // target.
        if (_done || gone()) return finish();
    }
    _current = std::min(_time, _current + passedTime);
    // Ten steps of 0.1 add up to 0.9999999999999999; snapping to the full time gives ratio 1 in
    // this frame instead of one frame later. A time of 0 gets here at once and jumps to the end
    // values.
    if (_current + 1e-9 >= _time) _current = _time;
    apply(_time > 0 ? static_cast<float>(_current / _time) : 1.0f);
    if (_onUpdate) _onUpdate();
    if (gone()) return finish();
    if (_current >= _time && !_done) {
        // Finishing before the callback means isComplete is already true inside it, and tweens
        // started there no longer find this one in the list.
        finish();
        if (_onComplete) {
            auto fn = _onComplete;  // the callback may start a tween that replaces this one
            fn();
        }
    }
}

}  // namespace eng
