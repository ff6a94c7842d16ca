/*
 * Drives the physics world of the wok directly, without the game or its screens: a seeded world
 * scatters 36 pieces, is stepped frame by frame and takes finger input through act. The tests read
 * back piece and paddle positions and the body count. They check that pieces separate, settle and
 * stay inside, that the paddle trails the finger, and that a seed repeats exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"
#include "engine/display/Quad.h"
#include "game/objects/maker/PhisicsWorld.h"

using lumo::PhisicsWorld;

namespace {

constexpr double kFrame = 1.0 / 60;
// Ground frame and the bowl, before any piece.
constexpr int kFixedBodies = 2;

// The wok's world with 36 small pictures bound to it, stepped by hand one frame at a time.
struct Seeded {
    explicit Seeded(uint64_t seed) { eng::Random::shared().seed(seed); }
};

struct Wok {
    Seeded seeded;  // before the world, which scatters its pieces when it is built
    PhisicsWorld world{PhisicsWorld::PAN_BOWL, 60, 108, 265};
    // The world is given raw pointers, so the pictures are owned here and must stay alive while it
    // steps.
    std::vector<std::unique_ptr<eng::Quad>> pictures;

    explicit Wok(uint64_t seed = 3) : seeded(seed) {
        std::vector<eng::DisplayObject*> raw;
        for (int i = 0; i < 36; ++i) {
            pictures.push_back(std::make_unique<eng::Quad>(20, 20));
            raw.push_back(pictures.back().get());
        }
        world.init(raw, 20);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Every piece centre inside the cavity's free space, the piece's radius taken off.
    bool allInside() const {
        // A piece of 20 has a radius of 10, and taking off 9 leaves one unit of give at the walls.
        // Centres may lie from 116 to 355 across and from 273 to 445 down.
        for (const eng::Point& at : world.piecePositions())
            if (at.x < 107 + 9 || at.x > 364 - 9 || at.y < 264 + 9 || at.y > 454 - 9) return false;
        return true;
    }
};

float distance(eng::Point a, eng::Point b) {
    return (a - b).length();
}

}  // namespace

TEST(PhisicsWorld, ScatteredPiecesPushApartAndComeToRestInside) {
    Wok wok;
    auto start = wok.world.piecePositions();
    float closest = 1e9f;
    for (size_t i = 0; i < start.size(); ++i)
        for (size_t j = i + 1; j < start.size(); ++j)
            closest = std::min(closest, distance(start[i], start[j]));
    EXPECT_LT(closest, 20);  // the 40-unit square holds 36 discs of 20 only overlapping
    // Three seconds at 60 frames a second. Touching discs are 20 apart, so the limit of 18.5 below
    // allows a slight overlap.
    wok.frames(180);
    auto settled = wok.world.piecePositions();
    for (size_t i = 0; i < settled.size(); ++i)
        for (size_t j = i + 1; j < settled.size(); ++j)
            EXPECT_GT(distance(settled[i], settled[j]), 18.5f) << i << " and " << j;
    EXPECT_TRUE(wok.allInside());
    // The pictures follow the bodies.
    EXPECT_FLOAT_EQ(wok.pictures[5]->x, settled[5].x);
    // One more second must move no piece by half a unit, which tells rest from slow drift.
    wok.frames(60);
    auto later = wok.world.piecePositions();
    for (size_t i = 0; i < later.size(); ++i) EXPECT_LT(distance(later[i], settled[i]), 0.5f) << i;
}

TEST(PhisicsWorld, FastCirclesForTenSecondsKeepEveryPieceInsideAndTheDiscBehindTheFinger) {
    Wok wok;
    wok.world.act(PhisicsWorld::BEGAN, 240, 300);
    float lag = 0;
    for (int f = 0; f < 600; ++f) {
        // A circle of 100 around the middle every half second.
        const double a = f * 2 * std::numbers::pi / 30;
        // One turn takes 30 frames. The finger runs between 136 and 336 across and between 279 and
        // 439 down, close to the walls but within them.
        const int x = static_cast<int>(236 + 100 * std::cos(a));
        const int y = static_cast<int>(359 + 80 * std::sin(a));
        wok.world.act(PhisicsWorld::MOVED, x, y);
        wok.frames(1);
        // Measured after the step, so it is what remains once the disc has had its frame to
        // follow. The paddle position has a value only because BEGAN made the disc.
        lag = std::max(lag, distance(*wok.world.paddlePosition(), {float(x), float(y)}));
        ASSERT_TRUE(wok.allInside()) << "frame " << f;
    }
    EXPECT_GT(lag, 5);  // a spring, not a snap
    wok.world.act(PhisicsWorld::ENDED);
    wok.frames(120);
    EXPECT_TRUE(wok.allInside());
}

TEST(PhisicsWorld, TouchingAgainElsewhereDoesNotMoveTheDisc) {
    Wok wok;
    wok.world.act(PhisicsWorld::BEGAN, 200, 330);
    for (int f = 0; f < 30; ++f) {
        wok.world.act(PhisicsWorld::MOVED, 200 + f, 330);
        wok.frames(1);
    }
    wok.world.act(PhisicsWorld::ENDED);
    wok.frames(90);
    // Taken a second and a half after the finger lifted, when the disc has come to rest.
    const eng::Point rest = *wok.world.paddlePosition();
    // Moves without a finger down reach nothing.
    wok.world.act(PhisicsWorld::MOVED, 120, 420);
    wok.frames(10);
    EXPECT_LT(distance(*wok.world.paddlePosition(), rest), 0.5f);
    // A new touch takes hold of the disc where it lies; only later moves would drag it.
    wok.world.act(PhisicsWorld::BEGAN, 300, 420);
    wok.frames(10);
    EXPECT_LT(distance(*wok.world.paddlePosition(), rest), 0.5f);
}

TEST(PhisicsWorld, DestroyAndInitLeaveOnePaddleOnceTouched) {
    Wok wok;
    EXPECT_EQ(wok.world.bodyCount(), kFixedBodies + 36);
    EXPECT_FALSE(wok.world.paddlePosition());
    wok.world.act(PhisicsWorld::BEGAN, 240, 300);
    EXPECT_EQ(wok.world.bodyCount(), kFixedBodies + 37);
    wok.world.act(PhisicsWorld::BEGAN, 250, 310);  // a second finger down makes no second disc
    EXPECT_EQ(wok.world.bodyCount(), kFixedBodies + 37);
    // Destroying stops the world and removes the paddle, but the 2 fixed bodies and 36 pieces
    // stay.
    wok.world.destroy();
    EXPECT_FALSE(wok.world.running());
    EXPECT_FALSE(wok.world.paddlePosition());
    EXPECT_EQ(wok.world.bodyCount(), kFixedBodies + 36);
    std::vector<eng::DisplayObject*> raw;
    for (auto& p : wok.pictures) raw.push_back(p.get());
    // Starting again with the same pictures must replace the pieces, not add to them: 2 + 36 and
    // the new paddle make 39.
    wok.world.init(raw, 20);
    wok.world.act(PhisicsWorld::BEGAN, 240, 300);
    EXPECT_EQ(wok.world.bodyCount(), kFixedBodies + 37);
}

TEST(PhisicsWorld, SameSeedSameInputSamePieces) {
    auto run = [] {
        Wok wok(11);
        wok.world.act(PhisicsWorld::BEGAN, 240, 300);
        // The finger goes right from 240 to 279 and jumps back every 40 frames while it sinks from
        // 300 to 359, so sudden moves are repeated too.
        for (int f = 0; f < 120; ++f) {
            wok.world.act(PhisicsWorld::MOVED, 240 + f % 40, 300 + f / 2);
            wok.frames(1);
        }
        return wok.world.piecePositions();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, not within a tolerance, since the same seed and input must give the
        // same numbers.
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
}
