/*
 * Checks the scene graph through its public calls: hit testing, bounds and coordinate conversion,
 * child order and ownership, lookup by name, and events. The geometry tests share one kind of
 * stage, whose helper reduces a hit to the name of the object found; the others build small trees
 * of their own. Parents take their children as unique_ptr while the tests keep plain pointers, so
 * a pointer is good only while its object sits in a tree or a detached owner holds it. Expected
 * orders are those of a parent-first walk through the children by index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/NameIndex.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

using namespace eng;

namespace {

// A stage with rotated, scaled-and-pivoted, clipped, nested and overlapping objects.
struct Scene {
    // Owns everything below it, so the plain pointers that follow stay valid as long as nothing is
    // removed from the scene.
    Stage stage;
    Sprite* rot;
    Quad* scaled;
    Sprite* clip;
    Sprite* outer;
    Sprite* inner;
    Quad* a;
    Quad* under;
    Quad* over;
    Sprite* layer;

    Scene() {
        a = named(stage.addChild(std::make_unique<Quad>(100, 100)), "a");
        rot = named(stage.addChild(std::make_unique<Sprite>()), "rot");
        rot->setPosition(300, 100);
        rot->rotation = std::numbers::pi_v<float> / 2;  // clockwise: local (x, y) -> (-y, x)
        // Before the turn the quad covers x 0 to 100 and y 0 to 50, so on the stage it spans x 250
        // to 300 and y 100 to 200.
        named(rot->addChild(std::make_unique<Quad>(100, 50)), "rotQuad");
        a->setPosition(10, 10);
        scaled = named(stage.addChild(std::make_unique<Quad>(50, 50)), "scaled");
        // The pivot is the local point that lands on the position: 50 wide at scale 2, centred on
        // (100, 400), gives x 50 to 150 and y 350 to 450.
        scaled->pivotX = scaled->pivotY = 25;
        scaled->setScale(2);
        scaled->setPosition(100, 400);
        clip = named(stage.addChild(std::make_unique<Sprite>()), "clip");
        clip->setPosition(300, 400);
        clip->clipRect = Rectangle{0, 0, 50, 50};
        // Twice as wide and high as the clip rectangle, which leaves points that are inside the
        // quad but must not be hit, such as (370, 420).
        named(clip->addChild(std::make_unique<Quad>(100, 100)), "clipped");
        outer = named(stage.addChild(std::make_unique<Sprite>()), "outer");
        outer->setPosition(0, 600);
        outer->setScale(0.5f);
        inner = named(outer->addChild(std::make_unique<Sprite>()), "inner");
        // The shift is in outer's units and is halved by its scale, so deep covers x 50 to 100 and
        // y 600 to 650 on the stage.
        inner->x = 100;
        named(inner->addChild(std::make_unique<Quad>(100, 100)), "deep");
        layer = named(stage.addChild(std::make_unique<Sprite>()), "layer");
        layer->setPosition(400, 700);
        under = named(layer->addChild(std::make_unique<Quad>(40, 40)), "under");
        // Same size and place as under but added later, so it lies on top and wins the hit until a
        // test switches it off.
        over = named(layer->addChild(std::make_unique<Quad>(40, 40)), "over");
        over->alpha = 0;  // transparent layers still take touches
    }
    template <class T>
    static T* named(T* o, const char* n) {
        o->name = n;
        return o;
    }
    // An empty string means no hit, but an unnamed object would read the same, which is why each
    // quad in the scene gets a name.
    std::string hit(float x, float y) {
        DisplayObject* o = stage.hitTest({x, y});
        return o ? o->name.str() : "";
    }
};

TEST(SceneGraph, HitTestTable) {
    struct Probe {
        float x, y;
        const char* expected;
    };
    Scene s;
    // Points just inside and just outside the shapes. Undoing the turn takes (275, 150) to the
    // local point (50, 25), inside the 100 by 50 quad, while (310, 150) becomes (50, -10) and
    // misses.
    const Probe probes[] = {
        {15, 15, "a"},         {109, 109, "a"},       {110, 110, ""},  // right/bottom edge open
        {275, 150, "rotQuad"}, {251, 199, "rotQuad"}, {310, 150, ""},
        {275, 95, ""},         {60, 360, "scaled"},   {149, 449, "scaled"},
        {45, 400, ""},         {320, 420, "clipped"}, {370, 420, ""},
        {320, 470, ""},  // outside the clip
        {75, 625, "deep"},     {40, 625, ""},         {75, 660, ""},
        {410, 710, "over"},  // topmost first
    };
    for (const Probe& p : probes)
        EXPECT_EQ(s.hit(p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
}

TEST(SceneGraph, HiddenAndUntouchableTakeNothingNorDoTheirChildren) {
    Scene s;
    s.over->visible = false;
    EXPECT_EQ(s.hit(410, 710), "under");
    s.over->visible = true;
    s.over->touchable = false;
    EXPECT_EQ(s.hit(410, 710), "under");
    // over is still untouchable here, so without this switch the hit would be under; the miss
    // shows that the parent's flag covers its whole branch.
    s.layer->touchable = false;
    EXPECT_EQ(s.hit(410, 710), "");
    // Switched back on first, so that the next miss can only come from visible.
    s.layer->touchable = true;
    s.layer->visible = false;
    EXPECT_EQ(s.hit(410, 710), "");
    s.stage.touchable = false;
    EXPECT_EQ(s.hit(15, 15), "");
}

TEST(SceneGraph, ObjectsScaledToNothingTakeNoTouches) {
    Scene s;
    // A zero scale has no inverse to map the point back with, so the object has to be skipped and
    // the one beneath it found.
    s.over->scaleX = 0;  // a pop-in that has not started yet
    EXPECT_EQ(s.hit(410, 710), "under");
    // No object lies at this point: the collapsed quad must not take touches elsewhere either.
    EXPECT_EQ(s.hit(200, 250), "");
    s.layer->scaleY = 0;
    EXPECT_EQ(s.hit(410, 710), "");
    EXPECT_EQ(s.hit(15, 15), "a");
}

TEST(SceneGraph, BoundsInAnySpace) {
    Scene s;
    struct Case {
        const DisplayObject* obj;
        const DisplayObject* space;
        Rectangle expected;
    };
    const DisplayObject* deep = s.stage.findByName("deep");
    // A null space gives stage coordinates, and an object's own space leaves out its position,
    // scale and pivot. For a seen from scaled, x is (10 - 100) / 2 + 25 = -20, y is (10 - 400) / 2
    // + 25 = -170, and the size 100 shrinks to 50.
    const Case cases[] = {
        {s.rot, nullptr, {250, 100, 50, 100}},
        {s.scaled, nullptr, {50, 350, 100, 100}},
        {s.scaled, s.scaled, {0, 0, 50, 50}},
        {s.clip, nullptr, {300, 400, 50, 50}},  // clipped to its clip rectangle
        {s.outer, nullptr, {50, 600, 50, 50}},
        {deep, s.outer, {100, 0, 100, 100}},
        {s.a, s.scaled, {-20, -170, 50, 50}},  // across branches
        {deep, deep, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        Rectangle b = c.obj->getBounds(c.space);
        EXPECT_NEAR(b.x, c.expected.x, 1e-3) << c.obj->name;
        EXPECT_NEAR(b.y, c.expected.y, 1e-3) << c.obj->name;
        EXPECT_NEAR(b.width, c.expected.width, 1e-3) << c.obj->name;
        EXPECT_NEAR(b.height, c.expected.height, 1e-3) << c.obj->name;
    }
}

TEST(SceneGraph, LocalGlobalRoundTripAndSizeSetters) {
    Scene s;
    const DisplayObject* deep = s.stage.findByName("deep");
    // inner adds 100 to x, giving (110, 20); outer halves that to (55, 10) and adds 600 to y.
    Point g = deep->localToGlobal({10, 20});
    EXPECT_NEAR(g.x, 55, 1e-4);
    EXPECT_NEAR(g.y, 610, 1e-4);
    Point back = deep->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 20, 1e-4);

    EXPECT_FLOAT_EQ(s.scaled->width(), 100);
    // Setting the width changes the scale and not the quad's own size of 50: 200 / 50 = 4.
    s.scaled->setWidth(200);
    EXPECT_FLOAT_EQ(s.scaled->scaleX, 4);
    s.a->alignPivotCenter();
    EXPECT_FLOAT_EQ(s.a->pivotX, 50);
}

TEST(SceneGraph, ChildrenOrderOwnershipAndNames) {
    Sprite root;
    Quad* q1 = root.addChild(std::make_unique<Quad>(1, 1));
    Quad* q2 = root.addChild(std::make_unique<Quad>(1, 1));
    // The cast down is valid because the object passed in was made as a Quad on the same line. The
    // order is now q0, q1, q2.
    auto* q0 = static_cast<Quad*>(root.addChildAt(std::make_unique<Quad>(1, 1), 0));
    EXPECT_EQ(root.getChildIndex(q0), 0);
    EXPECT_EQ(root.getChildIndex(q2), 2);
    root.setChildIndex(q0, 99);  // clamped to the end
    EXPECT_EQ(root.getChildAt(2), q0);
    EXPECT_EQ(root.getChildAt(5), nullptr);

    // Removal hands ownership to the caller. The result has to be kept, or the quad would be
    // destroyed and q1 would dangle in the checks below.
    std::unique_ptr<DisplayObject> owned = q1->removeFromParent();
    EXPECT_EQ(owned.get(), q1);
    EXPECT_EQ(q1->parent(), nullptr);
    EXPECT_EQ(root.removeChild(q1), nullptr);  // not a child any more

    auto* box = root.addChild(std::make_unique<Sprite>());
    box->addChild(std::move(owned))->name = "moved";
    // getChildByName looks at direct children only, while findByName and contains also reach the
    // quad inside box.
    EXPECT_EQ(root.getChildByName("moved"), nullptr);
    EXPECT_EQ(root.findByName("moved"), q1);
    EXPECT_TRUE(root.contains(q1));
    root.removeChildren();
    EXPECT_EQ(root.numChildren(), 0);
}

// Names are set after objects are added, renamed and moved: lookups follow every change, and
// meet the objects in the order a depth-first walk would.
TEST(SceneGraph, LookupsByNameFollowNamesSetAfterAddingAndKeepTreeOrder) {
    Sprite root;
    auto* first = root.addChild(std::make_unique<Sprite>());
    auto* deep = first->addChild(std::make_unique<Quad>(1, 1));
    auto* later = root.addChild(std::make_unique<Quad>(1, 1));
    later->name = "knife";  // named before the one that comes first in the tree
    deep->name = "knife";
    EXPECT_EQ(eng::NameIndex::below(root, "knife"), (std::vector<DisplayObject*>{deep, later}));
    EXPECT_EQ(root.findByName("knife"), deep);
    // The search can start at any node and then covers just that branch, so later is out of its
    // reach.
    EXPECT_EQ(first->findByName("knife"), deep);
    first->name = "knife";  // a node comes before its children, and root itself counts
    EXPECT_EQ(eng::NameIndex::below(root, "knife"),
              (std::vector<DisplayObject*>{first, deep, later}));

    // A rename must take the object off the old name's list as well as put it on the new one's.
    deep->name = "peeler";
    EXPECT_EQ(eng::NameIndex::below(root, "knife"), (std::vector<DisplayObject*>{first, later}));
    EXPECT_EQ(root.findByName("peeler"), deep);
    // later now comes before first and its branch, so it becomes the first match although nothing
    // was renamed.
    root.setChildIndex(later, 0);
    EXPECT_EQ(root.findByName("knife"), later);

    std::unique_ptr<DisplayObject> detached = later->removeFromParent();
    EXPECT_EQ(eng::NameIndex::below(root, "knife"), (std::vector<DisplayObject*>{first}));
    EXPECT_EQ(eng::NameIndex::named("knife").size(), 2u);  // still named, only not below root
    // Destroying an object drops it from the index, so no lookup can return a dead pointer.
    // named() takes no root, so these counts also rely on no other live object using the name.
    detached.reset();
    EXPECT_EQ(eng::NameIndex::named("knife").size(), 1u);
    root.removeChildren();
    EXPECT_TRUE(eng::NameIndex::named("knife").empty());
    EXPECT_TRUE(eng::NameIndex::named("peeler").empty());
}

// Objects of one name at uneven depths in different branches: the order is the walk's, whichever
// is deeper, and it follows a move to another branch and a change of child order.
TEST(SceneGraph, LookupsByNameOrderCousinsAtAnyDepth) {
    Sprite root;
    auto* a = root.addChild(std::make_unique<Sprite>());
    auto* a1 = a->addChild(std::make_unique<Sprite>());
    auto* a2 = a1->addChild(std::make_unique<Sprite>());
    auto* deepest = a2->addChild(std::make_unique<Quad>(1, 1));
    auto* b = root.addChild(std::make_unique<Sprite>());
    auto* shallow = b->addChild(std::make_unique<Quad>(1, 1));
    auto* c = root.addChild(std::make_unique<Quad>(1, 1));
    // Named in the reverse of tree order, so a lookup that merely kept the order of naming would
    // fail.
    for (DisplayObject* o : {c, shallow, deepest}) o->name = "piece";
    EXPECT_EQ(eng::NameIndex::below(root, "piece"),
              (std::vector<DisplayObject*>{deepest, shallow, c}));
    EXPECT_EQ(eng::NameIndex::below(*b, "piece"), (std::vector<DisplayObject*>{shallow}));

    struct Case {
        const DisplayObject* first;
        const DisplayObject* second;
        bool precedes;
    };
    // An ancestor precedes its descendants, an object does not precede itself, and otherwise the
    // branches' order under the nearest common parent decides, whatever the depth.
    for (const Case& k :
         {Case{deepest, shallow, true}, Case{shallow, deepest, false}, Case{a, deepest, true},
          Case{deepest, a, false}, Case{c, c, false}, Case{&root, c, true}, Case{b, c, true}})
        EXPECT_EQ(eng::NameIndex::precedes(*k.first, *k.second), k.precedes)
            << k.first << " before " << k.second;

    root.setChildIndex(b, 0);  // b's branch now comes before a's
    EXPECT_EQ(eng::NameIndex::below(root, "piece"),
              (std::vector<DisplayObject*>{shallow, deepest, c}));
    // The owner returned by removeChildAt goes straight into addChild, so the object leaves one
    // branch before it joins the other and keeps its name throughout.
    b->addChild(a2->removeChildAt(0));  // the deepest moves after shallow, inside b
    EXPECT_EQ(eng::NameIndex::below(root, "piece"),
              (std::vector<DisplayObject*>{shallow, deepest, c}));
    b->setChildIndex(deepest, 0);
    EXPECT_EQ(eng::NameIndex::below(root, "piece"),
              (std::vector<DisplayObject*>{deepest, shallow, c}));
    EXPECT_EQ(eng::NameIndex::below(*a, "piece"), std::vector<DisplayObject*>{});
}

TEST(SceneGraph, StageEventsAndRemovalInsideHandlers) {
    Stage stage;
    auto* box = stage.addChild(std::make_unique<Sprite>());
    auto child = std::make_unique<Quad>(1, 1);
    int added = 0, removed = 0;
    // Listening starts before the child has a parent, so the count also covers the moment it joins
    // a box that is already on the stage.
    child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });
    Quad* raw = box->addChild(std::move(child));
    EXPECT_EQ(added, 1);

    // A frame handler that empties its own parent: the rest of the frame goes on safely and the
    // handler's object stays alive until the dispatch ends.
    int frames = 0;
    raw->addEventListener(Event::ENTER_FRAME, [&, raw](Event&) {
        ++frames;
        box->removeChildren();
        raw->visible = false;  // still alive here
    });
    auto* second = box->addChild(std::make_unique<Quad>(1, 1));
    int secondFrames = 0;
    second->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++secondFrames; });
    // raw comes before second in box, so its handler empties the box while second is still waiting
    // for its turn in the same frame.
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(secondFrames, 0);  // removed (and destroyed) before its turn
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(box->numChildren(), 0);
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(frames, 1);
}

TEST(SceneGraph, ListenersRemovedOrAddedDuringDispatch) {
    Sprite obj;
    std::vector<int> calls;
    // Declared ahead of the first listener because that one needs the id, which is known only
    // after the second has been registered.
    ListenerId second = 0;
    obj.addEventListener("ping", [&](Event&) {
        calls.push_back(1);
        obj.removeEventListener("ping", second);
        obj.addEventListener("ping", [&](Event&) { calls.push_back(3); });
    });
    second = obj.addEventListener("ping", [&](Event&) { calls.push_back(2); });
    obj.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // The first dispatch ran 1, which removed 2 and added 3, but 3 had to wait for this one. Here
    // 1 removes an id that is already gone, which must do no harm, and adds another 3 that is not
    // called yet.
    obj.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace

// Frame listeners are met in tree order, however their listening began, and only while on the
// stage; a tree change reorders them from the next frame.
TEST(SceneGraph, FrameListenersInTreeOrder) {
    Stage stage;
    std::vector<std::string> calls;
    // The tag is copied into the listener because the parameter is a reference that may not
    // outlive this call.
    auto listen = [&](DisplayObject* o, const std::string& tag) {
        o->addEventListener(Event::ENTER_FRAME, [&calls, tag](Event&) { calls.push_back(tag); });
        return o;
    };
    auto* a = stage.addChild(std::make_unique<Sprite>());
    auto* c = stage.addChild(std::make_unique<Sprite>());
    auto* d = c->addChild(std::make_unique<Quad>(1, 1));
    auto* b = a->addChild(std::make_unique<Quad>(1, 1));
    // Registered in an order unlike the tree's, so calls made in order of registration would fail
    // the first step.
    listen(d, "d");
    listen(b, "b");
    listen(c, "c");
    listen(a, "a");
    auto offStage = std::make_unique<Sprite>();
    listen(offStage.get(), "off");
    listen(&stage, "stage");

    // A change to the tree and the calls expected in the next frame. The steps build on each
    // other, so their order matters: taking a away also silences its child b, and destroying it
    // later changes nothing more.
    struct Step {
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    std::unique_ptr<DisplayObject> taken;
    const Step steps[] = {
        {[] {}, {"stage", "a", "b", "c", "d"}},
        {[&] { stage.setChildIndex(c, 0); }, {"stage", "c", "d", "a", "b"}},
        {[&] { stage.addChildAt(std::move(offStage), 1); }, {"stage", "c", "d", "off", "a", "b"}},
        {[&] { taken = a->removeFromParent(); }, {"stage", "c", "d", "off"}},
        {[&] { d->removeEventListeners(Event::ENTER_FRAME); }, {"stage", "c", "off"}},
        {[&] { taken.reset(); }, {"stage", "c", "off"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        calls.clear();
        stage.advanceTime(1.0 / 60);
        EXPECT_EQ(calls, steps[i].expected) << "step " << i;
    }

    // An earlier handler that takes a later listener off the stage, alive, skips its turn.
    std::unique_ptr<DisplayObject> held;
    // After the steps the stage holds c and then off, so index 1 is the object that was added from
    // outside.
    DisplayObject* off = stage.getChildAt(1);
    bool taking = true;
    // A second listener on c, which runs before off's turn. The flag lets it act once, so off can
    // be put back and heard again in the following frame.
    c->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (taking) held = off->removeFromParent();
        taking = false;
    });
    calls.clear();
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"stage", "c"}));
    ASSERT_TRUE(held);
    // Added at the end, still after c, and its listener has survived the time off the stage.
    stage.addChild(std::move(held));
    calls.clear();
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"stage", "c", "off"}));
}
