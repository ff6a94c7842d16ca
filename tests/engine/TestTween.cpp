/*
 * Steps a Juggler by hand with chosen time slices and checks the values that tweens leave on a
 * quad, and when their callbacks run. The easing curves are tested first on their own, since the
 * later tests count on them for their numbers. Nothing moves between calls to advanceTime, so each
 * expected value follows from the sum of the steps so far, less the delay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Ease.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/ValueTween.h"
#include "engine/display/Quad.h"

using namespace eng;

namespace {

TEST(Ease, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        float at25, at50;
    };
    // The quadratic rows can be worked out by hand. At 0.25, EaseIn is 0.25 squared, 0.0625;
    // EaseOut is 1 - 0.75 squared, 0.4375; EaseInOut is half of EaseIn at 0.5, 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},          {Ease::EaseIn, 0.0625f, 0.25f},
        {Ease::EaseOut, 0.4375f, 0.75f},      {Ease::EaseInOut, 0.125f, 0.5f},
        {Ease::EaseOutIn, 0.375f, 0.5f},      {Ease::BackIn, -0.0641f, -0.0877f},
        {Ease::BackOut, 0.8174f, 1.0877f},    {Ease::BackInOut, -0.0439f, 0.5f},
        {Ease::ElasticOut, 0.9116f, 1.0156f}, {Ease::ElasticIn, -0.0055f, -0.0156f},
        {Ease::BounceOut, 0.4727f, 0.7656f},  {Ease::BounceIn, 0.0273f, 0.2344f},
        {Ease::CircIn, 0.0318f, 0.1340f},     {Ease::CircOut, 0.6614f, 0.8660f},
        {Ease::CircInOut, 0.0670f, 0.5f},
    };
    for (const Case& c : cases) {
        // The ends are checked more tightly than the midpoints, whose table values are rounded: a
        // curve that missed 1 would leave a finished tween short of its goal.
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 1), 1) << static_cast<int>(c.ease);
        EXPECT_NEAR(applyEase(c.ease, 0.25f), c.at25, 2e-3) << static_cast<int>(c.ease);
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.at50, 2e-3) << static_cast<int>(c.ease);
    }
}

TEST(Tween, DefaultEaseDelayAndCallbacks) {
    Juggler juggler;
    Quad q(10, 10);
    std::vector<std::string> calls;
    juggler.tween(&q, 1.0)
        .moveTo(100, 0)
        .delay(0.5)
        .onStart([&] { calls.push_back("start"); })
        .onUpdate([&] { calls.push_back("update"); })
        .onComplete([&] { calls.push_back("complete"); });
    // Still inside the delay, so neither the value nor any callback may move.
    juggler.advanceTime(0.25);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(q.x, 0);
    juggler.advanceTime(0.75);  // half-way past the delay: quadratic ease-out gives 0.75
    EXPECT_NEAR(q.x, 75, 1e-3);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update"}));
    // Far past the end: the value stops at the goal instead of overshooting, and the juggler lets
    // the tween go.
    juggler.advanceTime(5);
    EXPECT_FLOAT_EQ(q.x, 100);
    EXPECT_EQ(calls.back(), "complete");
    EXPECT_FALSE(juggler.containsTweens(&q));
}

TEST(Tween, EndsOnTheFrameItsTimeIsUpAsADelayedCallDoes) {
    // Sixty steps of 1/60 s fall short of their sum by rounding; the frame is still the due one.
    struct Case {
        double delay, time;
    };
    const Case cases[] = {{0, 0.5}, {0, 1.5}, {0.5, 0.2}, {0.2, 1.0}, {0.1, 0.1}};
    for (const Case& c : cases) {
        Juggler juggler;
        Quad q(10, 10);
        float value = 0;
        // The callbacks store the loop's current frame here. A callback that never runs leaves 0,
        // which no case expects.
        int tweenFrame = 0, valueFrame = 0, callFrame = 0, frame = 0, startFrame = 0;
        juggler.tween(&q, c.time)
            .moveTo(100, 0)
            .delay(c.delay)
            .onStart([&] { startFrame = frame; })
            .onComplete([&] { tweenFrame = frame; });
        juggler.delayCall(c.delay + c.time, [&] { callFrame = frame; });
        // This tween is given no delay, so its duration covers the delay and the time together to
        // end on the same frame.
        ValueTween valueTween(q, &value, 1, c.delay + c.time);
        juggler.add(&valueTween);
        valueTween.onComplete([&] { valueFrame = frame; });
        // 200 steps are about 3.3 seconds, enough for the longest case of 1.5.
        for (frame = 1; frame <= 200; ++frame) juggler.advanceTime(1.0 / 60);
        // Rounded because the product may fall just under a whole number. With 0.5 and 0.2 the end
        // is frame 42 and the start frame 30.
        EXPECT_EQ(callFrame, static_cast<int>(std::lround((c.delay + c.time) * 60)));
        EXPECT_EQ(tweenFrame, callFrame) << c.delay << " + " << c.time;
        EXPECT_EQ(valueFrame, callFrame) << c.delay << " + " << c.time;
        if (c.delay > 0) {
            EXPECT_EQ(startFrame, std::lround(c.delay * 60)) << c.delay;
        }
    }
}

TEST(Tween, NewerTweenTakesThePropertyOverWhenItStarts) {
    Juggler juggler;
    Quad q(10, 10);
    bool oldCompleted = false;
    juggler.tween(&q, 1.0, Ease::Linear).moveTo(100, 100).onComplete([&] { oldCompleted = true; });
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(q.x, 50);
    // Only x is claimed, so the older tween can lose that property and still carry y to its end.
    Tween& newer = juggler.tween(&q, 1.0, Ease::Linear).animate(TweenProperty::X, 0).delay(0.2);
    juggler.advanceTime(0.1);  // newer still waits: the older one keeps both properties
    EXPECT_FLOAT_EQ(q.x, 60);
    juggler.advanceTime(0.1);  // newer starts from x = 70 and owns x from now on
    EXPECT_TRUE(newer.animates(TweenProperty::X));
    juggler.advanceTime(0.3);
    // The start value is taken when the delay is over, not when the tween is made: 70 less 30
    // percent of the way to 0 is 49.
    EXPECT_NEAR(q.x, 70 - 70 * 0.3f, 1e-3);
    EXPECT_FLOAT_EQ(q.y, 100);  // y stayed with the older tween, which finished
    EXPECT_TRUE(oldCompleted);
    juggler.advanceTime(1);
    EXPECT_FLOAT_EQ(q.x, 0);
}

TEST(Tween, TintBrightnessAlphaScaleRotation) {
    Juggler juggler;
    Quad q(10, 10, 0xFF0000);
    juggler.tween(&q, 1.0, Ease::Linear)
        .tintTo(0x00FF80)
        .brightnessTo(1)
        .fadeTo(0)
        .scaleTo(3)
        .rotateTo(2);
    juggler.advanceTime(0.5);
    // Red falls from 255 and green rises to 255, both meeting at 127.5, which becomes 0x80. Blue
    // is half of 0x80, 0x40.
    EXPECT_EQ(q.color, 0x808040u);  // every channel moves on its own
    // The brightness lives in the quad's filter, so the test stops here if there is none to read.
    ASSERT_TRUE(q.filter);
    EXPECT_FLOAT_EQ(q.filter->brightness, 0.5f);
    EXPECT_FLOAT_EQ(q.alpha, 0.5f);
    EXPECT_FLOAT_EQ(q.scaleX, 2);
    EXPECT_FLOAT_EQ(q.scaleY, 2);
    EXPECT_FLOAT_EQ(q.rotation, 1);
}

TEST(Tween, HiddenTargetKeepsTweeningDestroyedTargetEndsSilently) {
    Juggler juggler;
    auto q = std::make_unique<Quad>(10, 10);
    q->visible = false;
    bool completed = false;
    juggler.tween(q.get(), 1.0).fadeTo(0).onComplete([&] { completed = true; });
    juggler.advanceTime(0.5);
    EXPECT_LT(q->alpha, 1);
    // The quad dies while its tween is half done. The next step goes past the end time and must
    // neither touch it nor report completion.
    q.reset();
    juggler.advanceTime(1);
    EXPECT_FALSE(completed);
}

}  // namespace
