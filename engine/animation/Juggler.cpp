/*
 * Drives tweens, delayed calls and other animatables from one list, walked in the order they were
 * added at each advanceTime. Removing or cancelling only marks an item dead; the memory goes at
 * the end of the outermost advanceTime, or in a purge outside one, so callbacks may change the
 * list while it is walked. An added animatable stays its caller's and points back here through
 * _juggler, which is cleared when it leaves; a tween made by tween() belongs to its item.
 */
#include "engine/animation/Juggler.h"

#include <algorithm>

namespace eng {

struct Juggler::Item {
    uint64_t id = 0;
    Animatable* animatable = nullptr;  // what advances: an owned tween or an added animatable
    std::unique_ptr<Tween> tween;      // set for tweens made by tween()
    // The animatable as a tween (owned or added), or nullptr; cast once, when added.
    const Tween* asTween = nullptr;
    bool isCall = false;
    double due = 0;  // elapsed time at which the call runs
    std::function<void()> call;
    // Only compared by address, never dereferenced; ownerLife tells whether the owner still lives.
    const Lifetime* owner = nullptr;  // set for owner-scoped calls
    std::weak_ptr<void> ownerLife;
    bool dead = false;
};

Juggler::Juggler() = default;

// Dead items are skipped because their animatable may already have been destroyed.
Juggler::~Juggler() {
    for (auto& item : _items)
        if (item->animatable && !item->tween && !item->dead) item->animatable->_juggler = nullptr;
}

Juggler& Juggler::main() {
    static Juggler instance;
    return instance;
}

// The reference survives growth of the list, since the tween has its own allocation, but not the
// sweep after it completes or is removed.
Tween& Juggler::tween(DisplayObject* target, double time, Ease ease) {
    auto item = std::make_unique<Item>();
    item->id = _nextId++;
    item->tween = std::make_unique<Tween>(target, time, ease);
    item->animatable = item->tween.get();
    item->asTween = item->tween.get();
    Tween& out = *item->tween;
    _items.push_back(std::move(item));
    return out;
}

// Stores an absolute time: at elapsed 2.0 a delay of 0.5 is due at 2.5. A negative delay counts as
// 0.
uint64_t Juggler::delayCall(double delay, std::function<void()> fn) {
    auto item = std::make_unique<Item>();
    item->id = _nextId++;
    item->isCall = true;
    item->due = _elapsed + std::max(0.0, delay);
    item->call = std::move(fn);
    _items.push_back(std::move(item));
    return _items.back()->id;
}

uint64_t Juggler::delayCall(const Lifetime& owner, double delay, std::function<void()> fn) {
    const uint64_t id = delayCall(delay, std::move(fn));
    _items.back()->owner = &owner;
    _items.back()->ownerLife = owner.lifeToken();
    return id;
}

// Tweens put on with add() are left alone, whatever their owner.
void Juggler::cancelCalls(const Lifetime& owner) {
    for (auto& item : _items) {
        if (item->dead) continue;
        if (item->isCall && item->owner == &owner) item->dead = true;
        if (item->tween && item->tween->owner() == &owner) remove(item->animatable);
    }
}

// The expiry test keeps a new object at a dead owner's address from matching the old calls.
bool Juggler::hasCalls(const Lifetime& owner) const {
    return std::any_of(_items.begin(), _items.end(), [&owner](const auto& item) {
        return !item->dead && item->isCall && item->owner == &owner && !item->ownerLife.expired();
    });
}

void Juggler::add(Animatable* animatable) {
    if (!animatable || animatable == this || contains(animatable)) return;
    if (animatable->_juggler) animatable->_juggler->remove(animatable);
    auto item = std::make_unique<Item>();
    item->id = _nextId++;
    item->animatable = animatable;
    item->asTween = dynamic_cast<const Tween*>(animatable);
    animatable->_juggler = this;
    _items.push_back(std::move(item));
}

void Juggler::remove(Animatable* animatable) {
    for (auto& item : _items)
        if (!item->dead && item->animatable == animatable) {
            item->dead = true;
            if (!item->tween) animatable->_juggler = nullptr;
            // The caller may destroy an added animatable right after this, so its pointer is
            // dropped; an owned tween lives until the sweep.
            item->animatable = item->tween ? item->animatable : nullptr;
        }
}

bool Juggler::contains(const Animatable* animatable) const {
    return std::any_of(_items.begin(), _items.end(), [animatable](const auto& item) {
        return !item->dead && item->animatable == animatable;
    });
}

void Juggler::removeByID(uint64_t id) {
    for (auto& item : _items)
        if (item->id == id && !item->dead) {
            if (!item->tween && item->animatable) item->animatable->_juggler = nullptr;
            item->dead = true;
        }
}

void Juggler::removeTweens(const DisplayObject* target) {
    if (!target) return;
    for (auto& item : _items) {
        if (item->dead || !item->animatable) continue;
        if (item->asTween && item->asTween->target() == target) remove(item->animatable);
    }
}

// A completed tween counts as gone even before it is swept.
bool Juggler::containsTweens(const DisplayObject* target) const {
    if (!target) return false;
    return std::any_of(_items.begin(), _items.end(), [target](const auto& item) {
        if (item->dead || !item->animatable) return false;
        const Tween* t = item->asTween;
        return t && t->target() == target && !t->isComplete();
    });
}

void Juggler::purge() {
    for (auto& item : _items) {
        if (item->dead) continue;
        if (!item->tween && item->animatable) item->animatable->_juggler = nullptr;
        item->dead = true;
    }
    if (_advancing == 0) _items.clear();
}

void Juggler::advanceTime(double passedTime) {
    ++_advancing;
    _elapsed += passedTime;
    // Items added during this pass wait for the next frame.
    const size_t count = _items.size();
    // Goes by index because a callback may append and reallocate the vector; the Item itself stays
    // put on the heap.
    for (size_t i = 0; i < count; ++i) {
        Item& item = *_items[i];
        if (item.dead) continue;
        if (item.isCall) {
            // The slack absorbs rounding: ten steps of 0.1 sum to just under 1.0, yet a call due
            // at 1.0 runs on the tenth.
            if (_elapsed + 1e-9 < item.due) continue;
            // Marked before it runs, so a nested advanceTime cannot run it twice.
            item.dead = true;
            auto fn = std::move(item.call);
            if (item.owner && item.ownerLife.expired()) continue;
            if (fn) fn();
        } else {
            item.animatable->advanceTime(passedTime);
            // Added animatables, tweens included, are not retired here.
            if (item.tween && item.tween->isComplete()) item.dead = true;
        }
    }
    if (--_advancing == 0) {
        // Finished tweens are destroyed only here, so callbacks may still touch them. Most frames
        // finish nothing: they move nothing and allocate nothing.
        auto firstDead =
            std::find_if(_items.begin(), _items.end(), [](const auto& item) { return item->dead; });
        if (firstDead == _items.end()) return;
        // Holds the dead until the list is whole again, as destroying a tween or a call's captures
        // may run code that uses this juggler.
        std::vector<std::unique_ptr<Item>> dead;
        auto kept = firstDead;
        for (auto it = firstDead; it != _items.end(); ++it) {
            if ((*it)->dead)
                dead.push_back(std::move(*it));
            else
                *kept++ = std::move(*it);
        }
        _items.erase(kept, _items.end());
        dead.clear();
    }
}

}  // namespace eng
