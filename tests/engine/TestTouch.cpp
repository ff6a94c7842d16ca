/*
 * Feeds raw touch samples into a Stage through processTouch and checks which object a finger is
 * bound to, who hears of it and in what order. Most cases build a scene whose listeners append to
 * one shared log while an event bubbles, so the log's order is the dispatch order. Began binds a
 * finger id to the object under it, and later samples with that id go to that object until Ended
 * or a cancel frees the id. Cases reuse one scene for several gestures and clear the log in
 * between, so their counts cover the latest step alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/textures/Texture.h"

using namespace eng;

namespace {

// One delivery of a touch to one listener. Names are copied as strings, so a record stays readable
// after the objects are destroyed.
struct Record {
    std::string at;  // the listener's object
    std::string target;
    TouchPhase phase;
    int id;
};

// Stage with a box (at 100,100, 100x100) holding a knob (at 10,10, 20x20); every object records.
struct TouchScene {
    // Owns the whole tree; box and knob below are plain pointers into it and dangle once their
    // object is destroyed.
    Stage stage;
    Sprite* box;
    Quad* knob;
    std::vector<Record> log;

    TouchScene() {
        stage.name = "stage";
        box = stage.addChild(std::make_unique<Sprite>());
        box->name = "box";
        box->setPosition(100, 100);
        // The pad fills the box but gets no listener: a touch beside the knob logs box and stage,
        // with "pad" as the target.
        box->addChild(std::make_unique<Quad>(100, 100))->name = "pad";
        knob = box->addChild(std::make_unique<Quad>(20, 20));
        knob->name = "knob";
        knob->setPosition(10, 10);
        for (DisplayObject* o :
             {static_cast<DisplayObject*>(&stage), static_cast<DisplayObject*>(box),
              static_cast<DisplayObject*>(knob)})
            listen(o);
    }
    void listen(DisplayObject* o) {
        // The handler holds this and o as raw pointers, so a scene has to stay at the address
        // where it was built.
        o->addEventListener(TouchEvent::TOUCH, [this, o](Event& e) {
            const Touch& t = static_cast<TouchEvent&>(e).touch();
            log.push_back({o->name, t.target ? t.target->name.str() : "", t.phase, t.id});
        });
    }
};

TEST(Touch, BoundAtBeganKeptWhenMovedOutsideAndBubblesToRoot) {
    TouchScene s;
    // The knob spans 110 to 130 on both axes of the stage, so 115, 115 hits it.
    s.stage.processTouch(1, TouchPhase::Began, 115, 115, 0);
    s.stage.processTouch(1, TouchPhase::Moved, 400, 700, 0.1);  // far outside the knob
    s.stage.processTouch(1, TouchPhase::Ended, 400, 700, 0.2);
    ASSERT_EQ(s.log.size(), 9u);  // three events, each seen by knob, box, stage in that order
    const char* order[] = {"knob", "box", "stage"};
    TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    // Entry 4, for example, is order[1] and phases[1]: the box hearing Moved.
    for (size_t i = 0; i < s.log.size(); ++i) {
        EXPECT_EQ(s.log[i].at, order[i % 3]);
        EXPECT_EQ(s.log[i].target, "knob");
        EXPECT_EQ(s.log[i].phase, phases[i / 3]);
    }
    EXPECT_EQ(s.stage.activeTouchCount(), 0);
}

TEST(Touch, LocationAndMovementInAnySpace) {
    TouchScene s;
    // Scaling the box moves the knob to 120..160 on the stage, so the Began at 130, 130 still
    // lands on it.
    s.box->setScale(2);
    std::vector<Point> moves, locations;
    s.knob->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // Asking for the Moved phase gives null at Began, which keeps that event out of both
        // lists.
        const Touch* t = static_cast<TouchEvent&>(e).getTouch(s.knob, TouchPhase::Moved);
        if (!t) return;
        moves.push_back(t->getMovement(s.box));
        locations.push_back(t->getLocation(s.knob));
    });
    s.stage.processTouch(3, TouchPhase::Began, 130, 130, 0);
    s.stage.processTouch(3, TouchPhase::Moved, 140, 150, 0.1);
    s.stage.processTouch(3, TouchPhase::Moved, 140, 150, 0.2);  // no movement: still one event
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0].x, 5);  // 10 stage units in a space scaled by 2
    // From 130 to 150 is 20 stage units, halved by the scale.
    EXPECT_FLOAT_EQ(moves[0].y, 10);
    EXPECT_EQ(moves[1], (Point{0, 0}));
    EXPECT_FLOAT_EQ(locations[0].x, 10);  // (140-100)/2 - 10
    EXPECT_FLOAT_EQ(locations[0].y, 15);
}

TEST(Touch, TwoFingersKeepTheirOwnTargets) {
    TouchScene s;
    s.stage.processTouch(1, TouchPhase::Began, 115, 115, 0);  // knob
    s.stage.processTouch(2, TouchPhase::Began, 180, 180, 0);  // pad
    EXPECT_EQ(s.stage.activeTouchCount(), 2);
    s.log.clear();
    s.stage.processTouch(2, TouchPhase::Moved, 115, 115, 0.1);  // over the knob now
    // Finger 1 lifts over the pad, yet the event goes to the knob, where it began.
    s.stage.processTouch(1, TouchPhase::Ended, 180, 180, 0.1);
    ASSERT_EQ(s.log.size(), 5u);  // pad has no listener: box, stage; then knob, box, stage
    EXPECT_EQ(s.log[0].target, "pad");
    EXPECT_EQ(s.log[0].id, 2);
    EXPECT_EQ(s.log[2].target, "knob");
    EXPECT_EQ(s.log[2].id, 1);
    EXPECT_EQ(s.stage.activeTouchCount(), 1);
    s.log.clear();
    s.stage.cancelTouches(0.2);
    // Finger 2 was the one left; its target is the pad, so box and stage each log the cancel.
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(s.stage.activeTouchCount(), 0);
}

TEST(Touch, UntouchableRootHiddenObjectsAndEmptySpace) {
    TouchScene s;
    s.stage.processTouch(1, TouchPhase::Began, 5, 5, 0);  // nothing there: the stage itself
    // The stage is both target and root, so there is nothing further to bubble to.
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].target, "stage");
    s.stage.processTouch(1, TouchPhase::Ended, 5, 5, 0);
    s.log.clear();

    // A hidden object is passed over by the hit test, and the pad beneath it takes the touch.
    s.knob->visible = false;
    s.stage.processTouch(1, TouchPhase::Began, 115, 115, 0);
    EXPECT_EQ(s.log[0].target, "pad");
    s.stage.processTouch(1, TouchPhase::Ended, 115, 115, 0);
    s.log.clear();

    s.stage.touchable = false;
    // With an untouchable root the Began finds no target, so the Moved after it has nowhere to go
    // either.
    s.stage.processTouch(1, TouchPhase::Began, 115, 115, 0);
    s.stage.processTouch(1, TouchPhase::Moved, 116, 116, 0);
    EXPECT_TRUE(s.log.empty());
    // Moves and ends of a finger that never began anywhere are dropped.
    s.stage.touchable = true;
    s.stage.processTouch(7, TouchPhase::Moved, 115, 115, 0);
    EXPECT_TRUE(s.log.empty());
}

TEST(Touch, TargetDestroyedOrRemovedDuringTheGesture) {
    TouchScene s;
    // The knob takes itself out in its own handler: bubbling still reaches its former parents.
    std::unique_ptr<DisplayObject> parked;
    // Moving the knob into parked keeps it alive after it leaves the tree, so this step tests
    // removal without destruction.
    s.knob->addEventListener(TouchEvent::TOUCH,
                             [&](Event&) { parked = s.knob->removeFromParent(); });
    s.stage.processTouch(1, TouchPhase::Began, 115, 115, 0);
    EXPECT_EQ(s.log.size(), 3u);
    s.log.clear();
    parked.reset();  // destroyed between two events of its finger
    s.stage.processTouch(1, TouchPhase::Moved, 120, 120, 0.1);  // the knob is gone: no event
    s.stage.processTouch(1, TouchPhase::Ended, 120, 120, 0.2);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.stage.activeTouchCount(), 0);

    // Destroyed inside its own handler: the rest of the dispatch stops instead of touching it.
    auto* doomed = s.box->addChild(std::make_unique<Quad>(20, 20));
    // It sits at the box's origin, 100 to 120 on the stage, under the touch at 105, 105.
    doomed->name = "doomed";
    doomed->addEventListener(TouchEvent::TOUCH, [&](Event&) {
        std::unique_ptr<DisplayObject> gone = doomed->removeFromParent();
    });
    // The recorder is added after the destroying handler, so an empty log shows that neither
    // doomed's second listener nor its former parents were called.
    s.listen(doomed);
    s.stage.processTouch(2, TouchPhase::Began, 105, 105, 0);
    EXPECT_TRUE(s.log.empty());
    s.stage.processTouch(2, TouchPhase::Ended, 105, 105, 0);
    EXPECT_EQ(s.stage.activeTouchCount(), 0);
}

TEST(Touch, ButtonTriggersOnlyWhenLiftedOverIt) {
    Stage stage;
    auto up = Texture::fromBitmapData(BitmapData(40, 20));
    auto down = Texture::fromBitmapData(BitmapData(40, 20));
    Button* button = stage.addChild(std::make_unique<Button>(up, down));
    // The 40 x 20 texture makes the button cover 100..140 by 100..120.
    button->setPosition(100, 100);
    int triggered = 0;
    stage.addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });  // it bubbles

    stage.processTouch(1, TouchPhase::Began, 110, 110, 0);
    EXPECT_TRUE(button->isDown());
    stage.processTouch(1, TouchPhase::Moved, 300, 300, 0);
    EXPECT_FALSE(button->isDown());
    stage.processTouch(1, TouchPhase::Ended, 300, 300, 0);
    EXPECT_EQ(triggered, 0);

    stage.processTouch(1, TouchPhase::Began, 110, 110, 0);
    // 139, 119 is just inside the far corner: lifting elsewhere than at the starting point still
    // counts as long as it is over the button.
    stage.processTouch(1, TouchPhase::Ended, 139, 119, 0);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
}

}  // namespace
