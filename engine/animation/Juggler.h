#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/animation/Tween.h"
#include "engine/core/Lifetime.h"

namespace eng {

class DisplayObject;

// Advances tweens, delayed calls and animatables by the frame's passed time. Objects added while
// it advances start with the next frame; removal during an advance is safe. Calls due at the same
// moment run in the order they were made.
class Juggler : public Animatable {
  public:
    Juggler();
    ~Juggler() override;

    // The process's frame clock, advanced once per frame by the application.
    static Juggler& main();

    // Owned tween; the returned reference stays valid until the tween completes or is removed.
    Tween& tween(DisplayObject* target, double time, Ease ease = Ease::EaseOut);
    // Runs `fn` once after `delay` seconds, unless `owner` is gone by then: the one form for a
    // call that captures an object. Hiding the owner cancels nothing. Returns an id for removeByID.
    uint64_t delayCall(const Lifetime& owner, double delay, std::function<void()> fn);
    // A call that captures nothing that can die before the juggler.
    uint64_t delayCall(double delay, std::function<void()> fn);
    // Drops every call and every tween callback still pending for `owner`.
    void cancelCalls(const Lifetime& owner);
    bool hasCalls(const Lifetime& owner) const;
    // Non-owning: a frame animation or another juggler. Taken off again when it is destroyed.
    void add(Animatable* animatable);
    void remove(Animatable* animatable);
    bool contains(const Animatable* animatable) const;

    void removeByID(uint64_t id);
    void removeTweens(const DisplayObject* target);
    bool containsTweens(const DisplayObject* target) const;
    // Drops everything (tests, restarts).
    void purge();

    // Seconds of virtual time this juggler has advanced.
    double elapsedTime() const { return _elapsed; }

    void advanceTime(double passedTime) override;

  private:
    struct Item;
    std::vector<std::unique_ptr<Item>> _items;
    double _elapsed = 0;
    uint64_t _nextId = 1;
    int _advancing = 0;  // nested depth of advanceTime; items are compacted when it drops to 0
};

}  // namespace eng
