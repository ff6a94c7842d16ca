/*
 * Checks that a SingletonOwner ends the singletons made during its life, newest first, and that
 * one can be taken out of its care. Two small types log their destruction to show the order, then
 * a whole game shows the same for the real managers. Lookups use existing(), which returns null
 * instead of making an instance, so a check never creates what it looks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopExit.h"
#include "game/util/Singleton.h"
#include "game/util/SingletonOwner.h"

namespace {

// Filled by the destructors in the order they run. It outlives each owner, so the test clears it
// first.
std::vector<std::string> g_ended;

struct First : lumo::Singleton<First> {
    ~First() { g_ended.push_back("first"); }
};
// Made by the first, as a manager asks for another.
struct Second : lumo::Singleton<Second> {
    Second() { First::getInstance(); }
    ~Second() { g_ended.push_back("second"); }
};

TEST(SingletonOwner, EndsWhatItHoldsNewestFirstAndHandsOneBack) {
    g_ended.clear();
    {
        lumo::SingletonOwner owner;
        Second::getInstance();
        EXPECT_EQ(First::existing(), &First::getInstance());
        // A second instance beside the living one is refused with an exception from the
        // constructor.
        EXPECT_THROW({ First again; }, std::logic_error);
        // What its place takes over is no longer the owner's to end.
        std::unique_ptr<Second> placed = lumo::SingletonOwner::release(Second::existing());
        ASSERT_TRUE(placed);
        // The owner no longer holds it, so a second release gives null and there are never two
        // unique pointers to one object.
        EXPECT_EQ(lumo::SingletonOwner::release(placed.get()), nullptr);
        placed.reset();
        EXPECT_EQ(g_ended, (std::vector<std::string>{"second"}));
        // Only Second is made anew, as First is still alive. That is why "second" appears twice in
        // the final list and "first" once.
        Second::getInstance();
    }
    // First was made inside Second's constructor, so it was kept before it and ends after it.
    EXPECT_EQ(g_ended, (std::vector<std::string>{"second", "second", "first"}));
    EXPECT_EQ(First::existing(), nullptr);
    EXPECT_EQ(Second::existing(), nullptr);
}

TEST(SingletonOwner, TheApplicationEndsEveryManagerWithIt) {
    {
        GameHarness h;
        h.toTitle();
        EXPECT_NE(lumo::SoundMgr::existing(), nullptr);
        EXPECT_NE(lumo::ConnectMgr::existing(), nullptr);
        // These three are asked for by hand, so that they too exist when the harness ends.
        lumo::AdMgr::getInstance();
        lumo::ContactMgr::getInstance();
        lumo::TnkANE::getInstance();
        EXPECT_NE(lumo::HouseAdMgr::existing(), nullptr);
        EXPECT_NE(lumo::PopExit::existing(), nullptr);
    }
    EXPECT_EQ(lumo::SoundMgr::existing(), nullptr);
    EXPECT_EQ(lumo::AdMgr::existing(), nullptr);
    EXPECT_EQ(lumo::ConnectMgr::existing(), nullptr);
    EXPECT_EQ(lumo::ContactMgr::existing(), nullptr);
    EXPECT_EQ(lumo::TnkANE::existing(), nullptr);
    EXPECT_EQ(lumo::HouseAdMgr::existing(), nullptr);
    EXPECT_EQ(lumo::PopExit::existing(), nullptr);
    // A new application starts from new managers.
    GameHarness again;
    again.toTitle();
    EXPECT_NE(lumo::SoundMgr::existing(), nullptr);
}

}  // namespace
