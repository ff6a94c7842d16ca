#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/animation/Ease.h"
#include "engine/core/Lifetime.h"

namespace eng {

class DisplayObject;

enum class TweenProperty { X, Y, Rotation, ScaleX, ScaleY, Alpha, Color, Brightness };

// Moves properties of one display object from their values at the tween's start to end values.
// When a tween starts (after its delay), it takes its properties over from older tweens of the
// same object, so two tweens never fight. A tween whose target is destroyed ends silently.
class Tween : public Animatable {
  public:
    Tween(DisplayObject* target, double time, Ease ease = Ease::EaseOut);
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& animate(TweenProperty property, float endValue);
    Tween& moveTo(float x, float y);
    Tween& scaleTo(float scale);
    Tween& fadeTo(float alpha);
    Tween& rotateTo(float radians);
    // Colour tint of an Image, Quad or MovieClip, 0xRRGGBB; channels move separately.
    Tween& tintTo(uint32_t rgb);
    // Brightness of the target's filter (created at 0 if the target has none).
    Tween& brightnessTo(float brightness);
    Tween& delay(double seconds);
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    // Scopes the callbacks to `owner` (the object they capture): once it is gone the tween ends
    // without calling them. The target scopes them too; Juggler::cancelCalls(owner) drops it.
    Tween& ownedBy(const Lifetime& owner);
    const Lifetime* owner() const { return _owner; }

    DisplayObject* target() const;
    bool isComplete() const;
    double totalTime() const { return _time; }
    double currentTime() const { return _current; }
    // Drops `property` from this tween (a newer tween took it over).
    void releaseProperty(TweenProperty property);
    bool animates(TweenProperty property) const;

    void advanceTime(double passedTime) override;

  private:
    struct Channel {
        TweenProperty property;
        float start = 0, end = 0;
        uint32_t startRgb = 0, endRgb = 0;
    };
    DisplayObject* _target;
    std::weak_ptr<void> _targetLife;
    const Lifetime* _owner = nullptr;
    std::weak_ptr<void> _ownerLife;
    bool gone() const;
    double _time;
    double _current = 0;
    double _delay = 0;
    Ease _ease;
    bool _started = false;
    bool _done = false;
    void start();
    void apply(float ratio);
    void finish();
    std::vector<Channel> _channels;
    std::function<void()> _onStart, _onUpdate, _onComplete;
};

}  // namespace eng
