#include <gtest/gtest.h>

#include "LegacyFixture.hpp"
#include "device/Device.hpp"
#include "engine/legacy/PageNavigation.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"

namespace LegacyTests {
namespace {

using Wendle::Engine::PageNavigation;

TEST(PageNavigationZones, TapZonesAndSwipeDistancesDecideTheTurn) {
    struct Tap {
        float x;
        float insert;
        int turn;
    };
    const std::vector<Tap> taps = {
        {539, 50, -1}, {540, 50, 0}, {541, 50, 1}, {0, 50, -1}, {1079, 50, 1},  {269, 25, -1}, {270, 25, 0},
        {810, 25, 0},  {811, 25, 1}, {540, 0, 0},  {1, 0, 0},   {539, 900, -1}, {541, -3, 0}, // a file's out-of-range
                                                                                              // insert stays within 0
                                                                                              // to 50
    };
    for (const Tap& t : taps)
        EXPECT_EQ(PageNavigation::TapZone(t.x, 1080, t.insert), t.turn) << "x " << t.x << ", insert " << t.insert;
    // An odd width: the half is taken as a whole number.
    EXPECT_EQ(PageNavigation::TapZone(541, 1081, 50), 0);
    EXPECT_EQ(PageNavigation::TapZone(542, 1081, 50), 1);

    struct Swipe {
        float distance;
        int turn;
    };
    const std::vector<Swipe> swipes = {{-50, 0}, {-51, 1}, {50, 0}, {51, -1}, {0, 0}, {-1e9f, 1}};
    for (const Swipe& s : swipes)
        EXPECT_EQ(PageNavigation::SwipeTurn(s.distance, 50), s.turn) << s.distance;
}

class Navigation : public LegacyFixture {
protected:
    // A finger down at the point for some frames, then up.
    void Tap(host::Vector2 at, int frames = 1) {
        host::Input::FingerDown(0, at);
        runtime_->StepFrames(frames);
        host::Input::FingerUp(0, at);
        Settle();
    }
    void Drag(host::Vector2 from, host::Vector2 to) {
        host::Input::FingerDown(0, from);
        runtime_->Step();
        host::Input::FingerMove(0, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        runtime_->Step();
        host::Input::FingerUp(0, to);
        runtime_->Step();
        Settle();
    }
};

TEST_F(Navigation, SwipesTurnPagesPastTheDistanceAndTapsDoNot) {
    WriteBook(Chain(3), {{"pageNavigationMethod", "Swipe"}, {"requiredSwipeDistance", 50}});
    Open();
    host::Device::SetScreen(1080, 1920);
    struct Row {
        host::Vector2 from, to;
        std::string open;
    };
    const std::vector<Row> drags = {
        {{600, 900}, {550, 900}, "P1"},                                   // exactly the distance: no turn
        {{600, 900}, {549, 900}, "P2"},                                   // one pixel more: the next page
        {{600, 900}, {600, 300}, "P2"},                                   // straight down
        {{1000, 900}, {1000, 900}, "P2"},                                 // a tap in the right-hand part
        {{300, 900}, {351, 900}, "P1"},                                   // to the right: the page before
        {{300, 900}, {351, 900}, "P1"},                                   // none before the first
        {{900, 900}, {100, 1200}, "P2"},                                  // a long slant counts its sideways part
        {{900, 900}, {100, 900}, "P3"},   {{900, 900}, {100, 900}, "P3"}, // none past the last
    };
    for (size_t i = 0; i < drags.size(); ++i) {
        Drag(drags[i].from, drags[i].to);
        EXPECT_EQ(OpenPageName(), drags[i].open) << "drag " << i;
    }
}

TEST_F(Navigation, AFingerHeldOnTheRightTurnsOnePageAndNothingTurnsWhileInteractionIsOff) {
    WriteBook(Chain(3), {{"pageNavigationMethod", "Tap"}, {"tapAreaInsert", 25}});
    Open();
    host::Device::SetScreen(1080, 1920);
    Tap({1000, 500}, 10);
    EXPECT_EQ(OpenPageName(), "P2");

    Tap({540, 500}); // the middle
    EXPECT_EQ(OpenPageName(), "P2");

    Wendle::Engine::BookSession::interactionIsDisabled = true;
    Tap({10, 500});
    EXPECT_EQ(OpenPageName(), "P2");
    Wendle::Engine::BookSession::interactionIsDisabled = false;
    Tap({10, 500});
    EXPECT_EQ(OpenPageName(), "P1");
}

} // namespace
} // namespace LegacyTests
