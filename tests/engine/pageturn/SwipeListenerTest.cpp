/*
 * Checks when a swipe turns the page and when it is refused, from the sum made at release to the
 * number of fingers, the session's switches, the pinch and pages that block swiping. Where exact
 * distances and velocities matter, the tests drive the recogniser directly. Where the gesture
 * service, direction or finger count matter, they move fingers through the input instead. The
 * session's switches are static and outlive a single case, so the table that flips them puts them
 * back after each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "PageTurnFixture.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "gestures/GestureService.hpp"
#include "input/Input.hpp"
#include "prefs/Prefs.hpp"

namespace PageTurnTests {
namespace {

using Wendle::Engine::BookSession;
using Wendle::Engine::PageSwipeListener;

class SwipeListener : public PageTurnTest {
protected:
    int swipes = 0;
    void CountSwipes() {
        PageSwipeListener::DidSwipe.Subscribe([this] { ++swipes; });
    }
};

// The release adds a quarter of the velocity to the distance, both in screen widths, and turns the
// page when the sum passes 0.37 either way; negative means next. A distance of 0.1 with a velocity
// of 1.2 gives 0.1 + 0.3 = 0.4 and turns back a page, while -0.5 with 1.0 gives -0.25 and returns
// to the current one.
TEST_F(SwipeListener, TheReleaseWeighsDistanceAndVelocityAgainstAThresholdOf37Percent) {
    WriteBook(3);
    Open();
    CountSwipes();
    struct Case {
        const char* page;
        float distance; // share of the screen width
        float velocity; // screen widths per second
        State after;
    };
    const Case cases[] = {
        {"P1", -0.36f, 0, State::AnimatingToCurrent},   {"P1", -0.38f, 0, State::AnimatingToNext},
        {"P1", 0.36f, 0, State::AnimatingToCurrent},    {"P1", 0.38f, 0, State::AnimatingToPrevious},
        {"P1", -0.1f, -1.2f, State::AnimatingToNext},   // a short fast flick: -0.1 - 0.3
        {"P1", 0.1f, 1.2f, State::AnimatingToPrevious}, // and back
        {"P1", -0.5f, 1.0f, State::AnimatingToCurrent}, // far, but thrown back: -0.5 + 0.25
        {"P0", 0.9f, 0, State::AnimatingToCurrent},     // nothing before the first page
        {"P2", -0.9f, 2.0f, State::AnimatingToCurrent}, // v = -0.4, but nothing after the last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.distance) + " " + std::to_string(c.velocity));
        // A turn in an earlier row leaves the book on another page, so each row first goes back to
        // the one it names.
        if (Current() != c.page)
            GoTo(c.page);
        // The counter runs on through the whole table, so each row looks at the difference.
        int before = swipes;
        PanBegins();
        ASSERT_TRUE(Animation().isDragging());
        EXPECT_TRUE(Listener().InTransition());
        // The full distance arrives with the release, with no move before it, so the outcome
        // depends on these two numbers alone.
        PanEnds(c.distance * 1024, c.velocity * 1024);
        EXPECT_EQ(CurrentState(), c.after);
        EXPECT_FALSE(Listener().InTransition());
        // The event is raised for a release that turns the page and not for one that springs back,
        // and it has been raised by the time the call returns.
        EXPECT_EQ(swipes - before, c.after == State::AnimatingToCurrent ? 0 : 1);
        // The animation has to finish first, because a pan that arrives during a turn is ignored.
        RunUntilIdle();
    }
}

TEST_F(SwipeListener, APanBeginsADragOnlyWhenTouchAndSwipingAreOnAndTheBookIsAtRest) {
    WriteBook(3);
    Open();
    struct Case {
        const char* name;
        std::function<void(PageTurnTest&)> before;
        State after;
    };
    // While reachable pages load, the state reads Idle and the pan is still refused, so the
    // listener cannot go by the state alone. The title menu is no obstacle: the drag starts from
    // the offset view.
    const Case cases[] = {
        {"at rest", [](PageTurnTest&) {}, State::Dragging},
        {"touch off", [](PageTurnTest&) { BookSession::interactionIsDisabled = true; }, State::Idle},
        {"swiping off", [](PageTurnTest&) { BookSession::swipeIsDisabled = true; }, State::Idle},
        {"turning", [](PageTurnTest& t) { t.Animation().NextPage(); }, State::AnimatingToNext},
        {"reachable pages loading", [](PageTurnTest& t) { t.Book().GoToPage("P1"); }, State::Idle},
        {"title menu out", [](PageTurnTest&) { BookSession::SetGlobalViewportOffsetIsEnabled(true); }, State::Dragging},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        PanBegins();
        EXPECT_EQ(CurrentState(), c.after);
        EXPECT_EQ(Listener().InTransition(), c.after == State::Dragging);
        PanEnds(0, 0);
        // Without this, a switch set by one row would refuse the pan of the next. The offset must
        // be off before running on, since with it the book would rest in StaticallyOffset and
        // never reach Idle.
        BookSession::interactionIsDisabled = false;
        BookSession::swipeIsDisabled = false;
        BookSession::SetGlobalViewportOffsetIsEnabled(false);
        RunUntilIdle();
        // The rows that turn or go to P1 leave the book there; every row is meant to start from
        // the first page.
        GoTo("P0");
    }
}

TEST_F(SwipeListener, APanDuringTheHintTakesOverFromTheNudgedOffset) {
    WriteBook(3);
    Open();
    Animation().Hint();
    // Six frames at 1/60 s are a tenth of a second: far enough into the hint for a visible offset,
    // yet before it ends.
    for (int i = 0; i < 6; ++i)
        Frame();
    float nudged = Animation().swipeOffsetX;
    ASSERT_LT(nudged, -0.01f);
    PanBegins();
    EXPECT_EQ(CurrentState(), State::Dragging);
    // The equality is exact, because a drag that started from any other offset would make the page
    // jump under the finger.
    EXPECT_EQ(Animation().dragBeginInitialswipeOffsetX, nudged);
}

TEST_F(SwipeListener, TheRecogniserStartsSidewaysOrUpwardsWithTheFingersThePreferencesAskFor) {
    WriteBook(2);
    // A stored count below one finger would make a pan that never ends: it counts as one.
    for (auto [stored, fingers] : {std::pair{2, 2}, std::pair{0, 1}, std::pair{-3, 1}}) {
        host::Prefs::SetInt(Wendle::Engine::PrefsKeys::PageSwipeFingerCountKey, stored);
        // The count is read while the book opens, so each stored value needs a fresh opening.
        Open();
        EXPECT_EQ(Listener().panGesture->minimumNumberOfTouches, fingers);
    }
    host::Prefs::SetInt(Wendle::Engine::PrefsKeys::PageSwipeFingerCountKey, 2);
    Open();
    EXPECT_EQ(Listener().panGesture->thresholdInches, 0.15f);
    // 500 of 1024 pixels is about 0.49 of the width, past the turning threshold, so it is the
    // missing second finger that stops this drag.
    DragFinger(800, 300, 6);
    EXPECT_EQ(States(), "Idle") << "one finger is not enough";
    host::Prefs::DeleteAll();

    struct Case {
        const char* name;
        host::Vector2 move;
        bool drags;
    };
    // 100 pixels are a full inch at 100 dpi, well over the 0.15 inch threshold, so the direction
    // alone decides. Positive y points up.
    const Case cases[] = {
        {"left", {-100, 0}, true},
        {"right", {100, 0}, true},
        {"up", {0, 100}, true},
        {"down", {0, -100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the preferences does not change a recogniser that already exists; it still asks
        // for two fingers until this line.
        Listener().panGesture->minimumNumberOfTouches = 1;
        host::Input::FingerDown(0, {512, 384});
        Frame();
        host::Input::FingerMove(0, host::Vector2{512, 384} + c.move);
        Frame();
        EXPECT_EQ(Animation().isDragging(), c.drags);
        host::Input::FingerUp(0, host::Vector2{512, 384} + c.move);
        Frame();
        RunUntilIdle();
    }
}

TEST_F(SwipeListener, TheFirstFrameSetsTheSessionsSwipeSwitchesFromTheAuthorsOne) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        // The switch is written into the scene text, so it has to be set before the book is
        // written.
        authorDisabledSwipe = disabled;
        WriteBook(2);
        Open();
        EXPECT_EQ(BookSession::swipeIsDisabled, disabled);
        EXPECT_EQ(BookSession::swipeIsDisabledOnPage, disabled);
        EXPECT_EQ(BookSession::swipeIsDisabledGlobally, disabled);
        EXPECT_EQ(Listener().SwipeDisabled(), disabled);
        // With swiping disabled by the author no recogniser is made at all, so the drag below has
        // nothing to respond to it.
        EXPECT_EQ(Listener().panGesture == nullptr, disabled);
        DragFinger(800, 100, 6);
        // Holds in both rounds: when the finger lifts the turn has only begun, and the page
        // changes once the animation has run.
        EXPECT_EQ(Current(), "P0");
        RunUntilIdle();
        EXPECT_EQ(Current(), disabled ? "P0" : "P1");
    }
}

TEST_F(SwipeListener, ThePinchTakesThePanOutOfTheGestureServiceAndPutsItBack) {
    WriteBook(2);
    Open();
    auto* service = host::GestureService::Get();
    ASSERT_TRUE(service->Contains(Listener().panGesture));
    Listener().SubscribePanGesture(false);
    EXPECT_FALSE(service->Contains(Listener().panGesture));
    // A real finger drag is needed here, because driving the recogniser directly would bypass the
    // service it was taken out of. The same recogniser is then put back and works as before.
    DragFinger(800, 100, 6);
    RunUntilIdle();
    EXPECT_EQ(Current(), "P0");
    Listener().SubscribePanGesture(true);
    EXPECT_TRUE(service->Contains(Listener().panGesture));
    DragFinger(800, 100, 6);
    RunUntilIdle();
    EXPECT_EQ(Current(), "P1");
}

TEST_F(SwipeListener, APageThatBlocksSwipingBlocksItUntilTheBookLeavesIt) {
    // Has to be set before the book is written, since the pinch object is added to the main scene
    // at that point.
    withPinch = true;
    WriteBook({{"P0", {"P1"}}, {"P1", {"P0", "P2"}, /*blockSwiping*/ true}, {"P2", {"P1"}}});
    Open();
    DragFinger(800, 100, 6);
    RunUntilIdle();
    ASSERT_EQ(Current(), "P1");
    // Resetting the zoom must not switch swiping back on while the current page blocks it.
    Wendle::Engine::PinchListener::ResetZoom(); // as a double tap or the title menu closing does
    DragFinger(800, 100, 6);
    RunUntilIdle();
    EXPECT_EQ(Current(), "P1") << "P1 blocks swiping";

    // The block ends with leaving the page, whichever way it is left, not only through a swipe.
    GoTo("P2"); // by name, as a go-to node turns
    EXPECT_FALSE(BookSession::swipeIsDisabled);
    // A drag to the right goes back a page. It both shows that P2 allows swiping and enters P1
    // again, which puts the block back.
    DragFinger(100, 800, 6);
    RunUntilIdle();
    EXPECT_EQ(Current(), "P1") << "P2 can be swiped back";
    EXPECT_TRUE(BookSession::swipeIsDisabled);
}

} // namespace
} // namespace PageTurnTests
