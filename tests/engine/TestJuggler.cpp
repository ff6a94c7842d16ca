/*
 * Steps a Juggler by hand and checks when, in what order and whether its delayed calls, tweens,
 * nested jugglers and movie clips run. No clock is involved: time is the sum of the steps passed
 * to advanceTime, so the expected results can be worked out from the numbers. Callbacks note
 * themselves in a local list or counter that is compared after a step. The last test covers the
 * shared random stream, which has to repeat from its seed.
 */
#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"

using namespace eng;

namespace {

TEST(Juggler, DelayedCallsAtEqualTimesRunInTheOrderMade) {
    Juggler juggler;
    std::vector<int> order;
    juggler.delayCall(0.3, [&] { order.push_back(1); });
    juggler.delayCall(0.1, [&] { order.push_back(0); });
    juggler.advanceTime(0.1);
    // In doubles 0.1 + 0.2 and 0.1 + 0.1 + 0.1 give the same value, a hair above 0.3, so the third
    // step reaches these calls exactly. Other step sizes may round differently.
    juggler.delayCall(0.2, [&] { order.push_back(2); });  // due at 0.3 too, made later
    juggler.delayCall(0.2, [&] { order.push_back(3); });
    juggler.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<int>{0}));
    juggler.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Juggler, RemovalAndAdditionDuringAFrame) {
    Juggler juggler;
    std::vector<std::string> ran;
    uint64_t victim = 0;
    // Captures victim by reference because its id exists only once the next call has been made.
    juggler.delayCall(0, [&] {
        ran.push_back("first");
        juggler.removeByID(victim);  // due in this same frame, removed before its turn
        juggler.delayCall(0, [&] { ran.push_back("added"); });  // waits for the next frame
    });
    victim = juggler.delayCall(0, [&] { ran.push_back("victim"); });
    Quad q(1, 1);
    Tween& tween = juggler.tween(&q, 1.0).moveTo(10, 0);
    // The check that q.x is above 0 holds only if the tween takes its step before this call
    // removes it.
    juggler.delayCall(0, [&] { juggler.removeTweens(&q); });
    juggler.advanceTime(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_GT(q.x, 0);  // the tween ran once, then was removed
    // Keeps the position reached instead of a fixed number, so the test does not depend on the
    // tween's easing.
    float stopped = q.x;
    (void)tween;
    juggler.advanceTime(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
    EXPECT_FLOAT_EQ(q.x, stopped);
}

// A station captures itself in its calls and tween callbacks; none may run once it is gone, and
// cancelling one owner's work leaves another's alone.
TEST(Juggler, OwnerScopedCallsAndTweenCallbacksDieWithTheirOwner) {
    Juggler juggler;
    std::vector<std::string> ran;
    // Held by pointer so that this owner can end in the middle of the test while the juggler lives
    // on.
    auto gone = std::make_unique<Lifetime>();
    Lifetime kept, cancelled;
    Quad q(1, 1);
    juggler.delayCall(*gone, 0.1, [&] { ran.push_back("gone"); });
    juggler.delayCall(kept, 0.1, [&] { ran.push_back("kept"); });
    juggler.delayCall(cancelled, 0.1, [&] { ran.push_back("cancelled"); });
    juggler.tween(&q, 0.2).moveTo(5, 0).ownedBy(*gone).onComplete([&] { ran.push_back("tween"); });
    EXPECT_TRUE(juggler.hasCalls(*gone));
    gone.reset();
    // The other way to end an owner's work: the owner stays alive and only its calls go.
    juggler.cancelCalls(cancelled);
    EXPECT_FALSE(juggler.hasCalls(cancelled));
    juggler.advanceTime(0.1);
    juggler.advanceTime(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    // The full 0.2 has passed, so a finished tween would be gone too; it is the missing "tween"
    // entry that shows the callback was dropped.
    EXPECT_FALSE(juggler.containsTweens(&q));

    Tween& t =
        juggler.tween(&q, 0.2).moveTo(10, 0).ownedBy(kept).onComplete([&] { ran.push_back("t2"); });
    (void)t;
    juggler.advanceTime(0.1);
    // Cancelling also stops the owner's tweens: this one is at 0.1 of 0.2, and the next step would
    // have carried it to 10 and run its callback.
    juggler.cancelCalls(kept);
    juggler.advanceTime(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    EXPECT_GT(q.x, 0);  // stopped part way
    EXPECT_LT(q.x, 10);
}

TEST(Juggler, AnimatablesLeaveWhenDestroyedAndNestedJugglersAdvance) {
    Juggler outer;
    auto inner = std::make_unique<Juggler>();
    // The juggler gets a plain pointer and the unique_ptr stays the owner, so the inner one has to
    // take itself off the outer one when destroyed.
    outer.add(inner.get());
    int calls = 0;
    inner->delayCall(0.5, [&] { ++calls; });
    outer.advanceTime(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outer.contains(inner.get()));
    inner.reset();
    EXPECT_EQ(outer.elapsedTime(), 0.5);
    outer.advanceTime(0.1);  // nothing dangles
    outer.purge();
}

std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    // Widths run 8, 9, 10 and so on, so a frame can be told by its size.
    for (int i = 0; i < n; ++i) out.push_back(Texture::fromBitmapData(BitmapData(8 + i, 8)));
    return out;
}

TEST(MovieClip, StepsOnlyOnAJugglerAndCompletesOnce) {
    MovieClip clip(frames(3), 10);
    clip.loop = false;
    int completes = 0;
    clip.addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    Juggler juggler;
    juggler.advanceTime(1);
    EXPECT_EQ(clip.currentFrame(), 0);  // not on the juggler yet

    juggler.add(&clip);
    struct Step {
        double dt;
        int frame;
        bool playing;
    };
    // Three frames of 0.1 each. The running time is 0.05, 0.1, 0.25, 0.35 and 1.35: the fourth
    // step passes the end at 0.3, so the clip holds frame 2 and stops, and the fifth must not
    // complete it again.
    const Step steps[] = {
        {0.05, 0, true}, {0.05, 1, true}, {0.15, 2, true}, {0.1, 2, false}, {1.0, 2, false}};
    for (const Step& s : steps) {
        juggler.advanceTime(s.dt);
        EXPECT_EQ(clip.currentFrame(), s.frame);
        EXPECT_EQ(clip.isPlaying(), s.playing);
    }
    EXPECT_EQ(completes, 1);
    clip.play();  // a finished clip starts over
    EXPECT_EQ(clip.currentFrame(), 0);
}

TEST(MovieClip, LoopsWrapAndSettableFrameAndStop) {
    auto textures = frames(4);
    MovieClip clip(textures, 4);
    Juggler juggler;
    juggler.add(&clip);
    juggler.advanceTime(1.25);  // five frame times: 0 1 2 3 0 1
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.texture(), textures[1]);
    // The texture now showing is 9 wide.
    EXPECT_FLOAT_EQ(clip.width(), 8);  // keeps the first frame's size
    // Past the end it is held to the last frame, not wrapped, which would give 9 mod 4 = 1.
    clip.setCurrentFrame(9);
    EXPECT_EQ(clip.currentFrame(), 3);
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    juggler.advanceTime(1);
    EXPECT_EQ(clip.currentFrame(), 0);
}

TEST(Random, SeededStreamRepeatsAndStaysInRange) {
    Random& r = Random::shared();
    r.seed(42);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i) first.push_back(r.next());
    r.seed(42);
    // Compared exactly: the same seed must give the same doubles bit for bit.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.next(), first[i]);
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    // Goes on from the seeded stream, so these draws are the same on every run too.
    for (int i = 0; i < 1000; ++i) {
        int v = r.nextInt(3);
        EXPECT_TRUE(v >= 0 && v < 3);
    }
}

}  // namespace
