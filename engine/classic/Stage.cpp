/*
 * Turns raw pointer input into mouse events and button looks for the classic layer. Each touch id
 * has a Pointer that remembers what it pressed and what it is over. For every input, processTouch
 * hit-tests, sends roll events if the object changed, sends the event of the phase, and finally
 * refreshes the buttons involved. Handlers may destroy objects at any of these steps, so objects
 * are held as WeakObject and looked up again before use.
 */
#include "engine/classic/Stage.h"

#include <vector>

#include "engine/classic/MouseEvent.h"
#include "engine/classic/SimpleButton.h"
#include "engine/render/Painter.h"
#include "engine/scene/FrameListeners.h"

namespace eng::classic {

namespace {

// A non-owning reference that notices when its object is destroyed (by a handler, say).
struct WeakObject {
    DisplayObject* object = nullptr;
    std::weak_ptr<void> life;

    WeakObject() = default;
    explicit WeakObject(DisplayObject* o)
        : object(o), life(o ? o->lifeToken() : std::weak_ptr<void>{}) {}
    // The raw pointer is handed out only while the life token is valid, so a destroyed object
    // reads as null.
    DisplayObject* get() const { return object && !life.expired() ? object : nullptr; }
};

// Nearest button at or above the object, or null.
SimpleButton* buttonOf(DisplayObject* o) {
    for (DisplayObject* p = o; p; p = p->parent())
        if (auto* b = dynamic_cast<SimpleButton*>(p)) return b;
    return nullptr;
}

// An object counts as being within itself.
bool isWithin(const DisplayObject* o, const DisplayObject* ancestor) {
    for (const DisplayObject* p = o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Sends the event to the target, then up its parents; a handler may destroy any of them.
void dispatchUp(EventType type, DisplayObject* target, int touchId, float x, float y) {
    if (!target) return;
    std::vector<WeakObject> path;
    // The route is fixed before the first handler runs, so re-parenting during dispatch does not
    // change it. Nodes destroyed on the way are skipped and the rest still get the event.
    for (DisplayObject* p = target; p; p = p->parent()) path.emplace_back(p);
    MouseEvent event(type, target, touchId, x, y);
    for (const auto& node : path) {
        if (DisplayObject* o = node.get()) o->dispatchEvent(event);
        if (event.stopped()) break;
    }
}

}  // namespace

struct Stage::Pointer {
    bool pressed = false;
    WeakObject down;  // target of the press
    WeakObject over;  // object under the pointer at its last event
};

Stage::Stage() : _root(std::make_unique<Sprite>()) {
    _root->name = "classicRoot";
}

Stage::~Stage() = default;

DisplayObject* Stage::hitTest(float windowPixelX, float windowPixelY) {
    // Window pixels are mapped into the root's own space: with the root scaled by 2, pixel (100,
    // 50) becomes (50, 25).
    return _root->hitTest(
        _root->transformationMatrix().inverted().transform({windowPixelX, windowPixelY}));
}

void Stage::processTouch(int touchId, eng::TouchPhase phase, float windowPixelX, float windowPixelY,
                         double) {
    // Any phase creates the entry, so a pointer that only hovers is tracked too.
    auto& slot = _pointers[touchId];
    if (!slot) slot = std::make_unique<Pointer>();
    Pointer& pointer = *slot;
    const float px = windowPixelX, py = windowPixelY;

    // Buttons whose look may change with this event.
    std::vector<WeakObject> buttons;
    auto note = [&buttons](DisplayObject* o) {
        if (SimpleButton* b = buttonOf(o)) buttons.emplace_back(b);
    };
    // Noted before the pointer moves on, because the button being left needs a refresh as well.
    // Duplicates do no harm, as each refresh computes the state from scratch.
    note(pointer.over.get());
    note(pointer.down.get());

    DisplayObject* hit = hitTest(px, py);
    note(hit);
    WeakObject hitRef(hit);
    DisplayObject* previous = pointer.over.get();
    if (hit != previous) {
        // Stored before the roll events go out. Roll-out comes first, and its handler may destroy
        // the new object, hence the second look through hitRef.
        pointer.over = hitRef;
        dispatchUp(MouseEvent::ROLL_OUT, previous, touchId, px, py);
        dispatchUp(MouseEvent::ROLL_OVER, hitRef.get(), touchId, px, py);
    }

    bool finished = phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Cancelled;
    if (phase == eng::TouchPhase::Moved) {
        DisplayObject* mover = pointer.pressed ? pointer.down.get() : hitRef.get();
        dispatchUp(MouseEvent::MOUSE_MOVE, mover, touchId, px, py);
    } else if (phase == eng::TouchPhase::Began) {
        pointer.pressed = true;
        pointer.down = hitRef;
        dispatchUp(MouseEvent::MOUSE_DOWN, hitRef.get(), touchId, px, py);
    } else if (phase == eng::TouchPhase::Ended) {
        dispatchUp(MouseEvent::MOUSE_UP, hitRef.get(), touchId, px, py);
        DisplayObject* down = pointer.down.get();
        DisplayObject* released = hitRef.get();
        // A click needs the release on the pressed object or inside it, and goes to the pressed
        // one. Pressing a panel and releasing on its label clicks the panel; pressing the label
        // and releasing on bare panel clicks nothing.
        if (pointer.pressed && down && released && isWithin(released, down))
            dispatchUp(MouseEvent::CLICK, down, touchId, px, py);
    }
    if (finished) {
        // A lifted finger hovers nowhere.
        DisplayObject* last = pointer.over.get();
        // Removed before the last roll-out and the refresh, so that refreshButton no longer counts
        // this pointer. The references slot and pointer are dead from here on.
        _pointers.erase(touchId);
        dispatchUp(MouseEvent::ROLL_OUT, last, touchId, px, py);
    }
    // Done last, so the look follows the final pointer state. The cast holds because note() stores
    // nothing but SimpleButtons.
    for (const auto& ref : buttons)
        if (DisplayObject* b = ref.get()) refreshButton(static_cast<SimpleButton&>(*b));
}

// One pointer that pressed this button and is still inside makes it Down, whatever the others do.
// A press dragged outside, or one that began elsewhere, counts for nothing; an unpressed pointer
// inside gives Over.
void Stage::refreshButton(SimpleButton& button) {
    auto state = SimpleButton::State::Up;
    for (const auto& [id, p] : _pointers) {
        bool inside = buttonOf(p->over.get()) == &button;
        if (p->pressed && buttonOf(p->down.get()) == &button && inside) {
            state = SimpleButton::State::Down;
            break;
        }
        if (!p->pressed && inside) state = SimpleButton::State::Over;
    }
    button.setState(state);
}

void Stage::render(eng::Painter& painter) {
    _root->render(painter);
}

void Stage::advanceTime(double dt) {
    FrameListeners<DisplayObject>::layer().dispatch(*_root, dt);
}

}  // namespace eng::classic
