/*
 * Drives a small book through page turns started by drags, pans and go-to calls, and checks the
 * states passed through, the page reached and the view on the way. A test writes a book, opens it,
 * starts a turn through the input, the pan helpers or Animation(), then steps frames until the
 * state is Idle. States() yields the states entered as one space-separated string, and a later
 * read leaves out those already reported. Event counters, the interaction blockers and the cameras
 * show whether the book is usable again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PageTurnFixture.hpp"
#include "device/Device.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "input/Input.hpp"
#include "log/Log.hpp"
#include "render/Layers.hpp"
#include "time/Clock.hpp"

namespace PageTurnTests {
namespace {

using Wendle::Engine::BookSession;
using Wendle::Engine::InteractionBlockers;
using Wendle::Engine::PageSwipeListener;

// The tail shared by turns that change the page and turns that spring back: both wait a frame,
// then wait for reachable pages, before they come to rest. Tests put the animating state in front
// of it.
const std::string kAfterTurn =
    "WaitingForOneFrameBeforeWaitingForReachablePagesToLoad WaitingForNewReachablePagesToLoad Idle";

class TurnStates : public PageTurnTest {
protected:
    // Asks for the hierarchy's state, so a root that is active itself but sits under an inactive
    // parent counts as not shown.
    bool ContentShown(const std::string& page) { return Obj(page + " Root").ActiveInHierarchy(); }
};

TEST_F(TurnStates, ADragThatTurnsLocksThePageAndChangesItTheFrameAfterTheOffsetArrives) {
    WriteBook(3);
    Open();
    int swipes = 0;
    PageSwipeListener::DidSwipe.Subscribe([&] { ++swipes; });

    DragFinger(800, 288, 8, false); // half the screen to the left, finger still down
    // The finger rests during these frames; holding still must not end the drag, so the sequence
    // stays at "Idle Dragging".
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(States(), "Idle Dragging");
    EXPECT_TRUE(Listener().InTransition());
    EXPECT_TRUE(InteractionBlockers::IsInteractionBlocked());
    EXPECT_FALSE(BookSession::AllowedToShowMenu);
    // The pages' dispatchers are off, also P1's, which loaded after the animation's first frame.
    EXPECT_FALSE(DispatcherOn("P0"));
    EXPECT_FALSE(DispatcherOn("P1"));
    // Only the pages lose their input during a turn; the dispatcher named Main keeps working.
    EXPECT_TRUE(DispatcherOn("Main"));
    // Both neighbours' content is shown in the view (P0 has no previous page).
    EXPECT_TRUE(ContentShown("P1"));
    EXPECT_TRUE(PageCamera("P1").IsInMultipageMode());
    // The finger went 288 − 800 = −512 of 1024 pixels, which gives −0.5. The camera moves the
    // opposite way, to 0.5 × 13.333 ≈ 6.67.
    EXPECT_NEAR(Animation().swipeOffsetX, -0.5f, 0.01f);
    // The camera follows the offset toward the next quad.
    EXPECT_NEAR(SwipeCamera().GetObject().Position().x, -Animation().swipeOffsetX * 13.333f, 1e-3f);

    host::Input::FingerUp(0, {288, 384});
    // −1 stands for "not seen yet", so a turn that skips a stage can't pass the frame comparison
    // below by accident.
    int frameAtEnd = -1, frameOfChange = -1, waitingWhileLoading = 0;
    // The limit of 300 frames turns a state that never ends into a failed expectation instead of a
    // hanging test.
    for (int frame = 0; frame < 300 && CurrentState() != State::Idle; ++frame) {
        Frame();
        // The offset has fully arrived here, yet the old page is still current; the change belongs
        // to the following frame.
        if (CurrentState() == State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad) {
            frameAtEnd = frame;
            EXPECT_EQ(Current(), "P0");
            EXPECT_EQ(Animation().swipeOffsetX, -1);
        }
        if (frameOfChange < 0 && Current() == "P1")
            frameOfChange = frame;
        // Counts frames held back by loading. If this stayed 0, the run would not show that the
        // state really waits for P2.
        if (CurrentState() == State::WaitingForNewReachablePagesToLoad && !Book().AreReachablePagesReady())
            ++waitingWhileLoading;
        if (CurrentState() != State::Idle) {
            EXPECT_TRUE(InteractionBlockers::IsInteractionBlocked());
        }
    }
    EXPECT_EQ(States(), "AnimatingToNext " + kAfterTurn);
    EXPECT_EQ(frameOfChange, frameAtEnd + 1);
    EXPECT_GT(waitingWhileLoading, 0) << "P2 is newly reachable and is awaited";
    EXPECT_TRUE(Book().AreReachablePagesReady());
    EXPECT_EQ(swipes, 1);
    EXPECT_FALSE(InteractionBlockers::IsInteractionBlocked());
    EXPECT_TRUE(BookSession::AllowedToShowMenu);
    EXPECT_TRUE(DispatcherOn("P1"));
    EXPECT_TRUE(DispatcherOn("P2"));
    // The offset is cleared for the next turn, and a culling mask of 0 makes the swipe camera draw
    // no layer, so P1's own camera has to show the page again.
    EXPECT_EQ(Animation().swipeOffsetX, 0);
    EXPECT_EQ(SwipeCamera().cullingMask, 0u);
    EXPECT_FALSE(Obj("Current Frame").ActiveSelf());
    EXPECT_FALSE(PageCamera("P1").IsInMultipageMode());
}

// The finger moves 600 − 512 = 88 of 1024 pixels, about 0.09 of the width, too little to turn.
// Starting on P1 gives the page neighbours on both sides, so both have to be hidden again.
TEST_F(TurnStates, AShortDragReturnsAndPutsTheNeighboursAwayAgain) {
    WriteBook(3);
    Open();
    GoTo("P1");
    DragFinger(512, 600, 20);
    RunUntilIdle();
    EXPECT_EQ(States(), "Idle Dragging AnimatingToCurrent " + kAfterTurn);
    EXPECT_EQ(Current(), "P1");
    EXPECT_FALSE(ContentShown("P0"));
    EXPECT_FALSE(ContentShown("P2"));
    EXPECT_TRUE(ContentShown("P1"));
}

TEST_F(TurnStates, DraggingPastEitherEndMeetsTheRubberBandAndReturns) {
    WriteBook(3);
    Open();
    int swipes = 0;
    PageSwipeListener::DidSwipe.Subscribe([&] { ++swipes; });
    for (const char* page : {"P0", "P2"}) {
        SCOPED_TRACE(page);
        if (Current() != page)
            GoTo(page);
        // A positive offset leads to the previous page and a negative one to the next. P0 has no
        // previous page and P2 no next one, so each sign here points where nothing can follow.
        float toward = Current() == "P0" ? 1.f : -1.f; // off the book's end
        PanBegins();
        PanMovesTo(toward * 1024);
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_NEAR(Animation().swipeOffsetX, toward, 0.01f);
        // A full-width drag moves the view by about 0.09 page widths.
        float moved = SwipeCamera().GetObject().Position().x / 13.333f;
        // The offset still reports the whole drag while the camera lags behind it: on P0 an offset
        // of 1 puts the camera near −0.0909 × 13.333 ≈ −1.21, not −13.333.
        EXPECT_NEAR(moved, -toward * 0.0909f, 0.002f);
        PanEnds(toward * 1024, 0);
        RunUntilIdle();
        EXPECT_EQ(States(), "Dragging AnimatingToCurrent " + kAfterTurn);
    }
    // Checked after both ends: a drag that springs back raises no DidSwipe.
    EXPECT_EQ(swipes, 0);
}

TEST_F(TurnStates, AnimatedGoTosSlideFadeOrWaitAndThenChangeThePage) {
    // Each entry pairs a page with the pages reachable from it. P0 lists P3 directly, so the go-to
    // skips P1 and P2.
    WriteBook({{"P0", {"P1", "P3"}}, {"P1", {"P0", "P2"}}, {"P2", {"P1", "P3"}}, {"P3", {"P2"}}});
    struct Case {
        const char* name;
        std::function<void(Wendle::Engine::PageChangeAnimation&)> start;
        State animating;
        float furthestCamera; // world x the camera reaches
        float faintest;       // lowest alpha of the current quad
        float nextQuadZ;
    };
    const Case cases[] = {
        {"slide", [](auto& a) { a.GotToPage("P3"); }, State::AnimatingGoToSwipe, 13.333f, 1, -50},
        {"fade", [](auto& a) { a.GotToPageFade("P3"); }, State::AnimatingGoToFade, 0, 0, -49},
        {"wait", [](auto& a) { a.GotToPageWait("P3", 0.5f); }, State::AnimatingGoToWait, 0, 1, -49},
    };
    std::vector<int> frames;
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Current() != "P0")
            GoTo("P0");
        // The checks that follow run before any frame, so the start call itself has to place the
        // next quad and give it P3's texture.
        c.start(Animation());
        // The target rides on the next quad.
        EXPECT_EQ(Quad("Next Frame").material->mainTexture, PageCamera("P3").GetTargetTexture());
        EXPECT_EQ(Obj("Next Frame").LocalPosition().z, c.nextQuadZ);
        // Both start at the resting values, so a case that neither slides nor fades keeps 0 and 1.
        float furthest = 0, faintest = 1;
        int animating = 0;
        while (CurrentState() != State::Idle && animating < 300) {
            Frame();
            furthest = std::max(furthest, SwipeCamera().GetObject().Position().x);
            faintest = std::min(faintest, Quad("Current Frame").material->color.a);
            // Adds one only for frames in the case's own state, leaving the waiting states out of
            // the measured duration.
            animating += CurrentState() == c.animating;
        }
        EXPECT_EQ(States(), host::EnumToString(c.animating) + " " + kAfterTurn);
        EXPECT_EQ(Current(), "P3");
        EXPECT_NEAR(furthest, c.furthestCamera, 1e-3f);
        EXPECT_NEAR(faintest, c.faintest, 1e-3f);
        // The fade ends at alpha 0, so the quad must be made opaque again or the next turn would
        // start with an invisible page.
        EXPECT_EQ(Quad("Current Frame").material->color.a, 1);
        frames.push_back(animating);
    }
    // The fade runs at half the slide's speed; the timed wait takes 0.5 s of game time.
    EXPECT_GT(frames[1], frames[0] * 3 / 2);
    // At 60 frames a second 0.5 s is 30 frames, and the thirtieth already leaves the state, so 29
    // are counted.
    EXPECT_EQ(frames[2], 29);
}

TEST_F(TurnStates, ATimedWaitCountsGameTime) {
    WriteBook({{"P0", {"P1", "P3"}}, {"P1", {"P0"}}, {"P3", {"P0"}}});
    Open();
    // At half speed, 0.5 s of game time lasts one real second: frames 1 to 59 still wait and frame
    // 60 ends it.
    host::Clock::SetTimeScale(0.5);
    Animation().GotToPageWait("P3", 0.5f);
    for (int frame = 1; frame < 60; ++frame) {
        Frame();
        ASSERT_EQ(CurrentState(), State::AnimatingGoToWait) << frame;
    }
    // Unlike after a drag, the page has already changed when the one-frame wait is entered.
    Frame();
    EXPECT_EQ(Current(), "P3") << "the page changes at once when the time is up";
    EXPECT_EQ(CurrentState(), State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad);
}

TEST_F(TurnStates, AGoToAPageTheBookLacksIsLoggedAndTheBookComesToRest) {
    WriteBook(2);
    Open();
    const std::function<void(Wendle::Engine::PageChangeAnimation&)> starts[] = {
        [](auto& a) { a.GotToPage("Attic"); },
        [](auto& a) { a.GotToPageFade("Attic"); },
        [](auto& a) { a.GotToPageWait("Attic", 0.1f); },
    };
    for (const auto& start : starts) {
        // A new capture for each start, so the message has to come from this call and not from an
        // earlier one.
        host::LogCapture log;
        start(Animation());
        RunUntilIdle();
        EXPECT_EQ(CurrentState(), State::Idle);
        EXPECT_EQ(Current(), "P0");
        EXPECT_TRUE(log.Contains("there is no page named \"Attic\"")) << log.Dump();
        EXPECT_FALSE(Wendle::Engine::InteractionBlockers::IsInteractionBlocked());
    }
}

// The finger stays down while something else moves the state out of Dragging. The listener must
// then give up its transition at once, without waiting for the finger to lift.
TEST_F(TurnStates, TheDragEndsForThePinchWhenTheStateLeavesDragging) {
    WriteBook(3);
    Open();
    struct Case {
        const char* name;
        std::function<void(PageTurnTest&)> interrupt;
        State after;
    };
    const Case cases[] = {
        {"a page node turns", [](PageTurnTest& t) { t.Animation().NextPage(); }, State::AnimatingToNext},
        {"the screen turns", [](PageTurnTest&) { host::Device::SetScreen(768, 1024); }, State::AnimatingToCurrent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves the screen upright, so each round sets the wide size first.
        host::Device::SetScreen(1024, 768);
        GoTo("P0");
        DragFinger(512, 480, 4, false);
        ASSERT_TRUE(Listener().InTransition());
        c.interrupt(*this);
        Frame();
        EXPECT_EQ(CurrentState(), c.after);
        EXPECT_FALSE(Listener().InTransition());
        // The late lift belongs to a drag that is already over and must not bring the transition
        // back.
        host::Input::FingerUp(0, {480, 384});
        Frame();
        EXPECT_FALSE(Listener().InTransition());
        RunUntilIdle();
    }
}

TEST_F(TurnStates, TurningTheScreenDuringATurnBuildsTheQuadsAtTheNewSize) {
    WriteBook(3);
    Open();
    GoTo("P1");
    Animation().NextPage();
    Frame();
    host::Device::SetScreen(768, 1024);
    Frame();
    // The view is 2 × 5 × 0.75 = 7.5 units wide now.
    EXPECT_NEAR(Obj("Next Frame").LocalPosition().x, 7.5f, 1e-4f);
    EXPECT_NEAR(Obj("Previous Frame").LocalPosition().x, -7.5f, 1e-4f);
    // The page is 4:3, so at 7.5 units wide it is 7.5 × 3 / 4 = 5.625 high, the same as 10 × 576 /
    // 1024.
    host::Vector3 scale = Obj("Current Frame").LocalScale();
    EXPECT_NEAR(scale.x, 7.5f, 1e-3f);
    // The page keeps its shape: 576 of the screen's 1024 pixels high, with bars above and below.
    EXPECT_NEAR(scale.y, 10 * 576.f / 1024.f, 1e-3f);
    // The page's render target follows the new screen width too, or the quad would show a picture
    // made for the old size.
    EXPECT_EQ(PageCamera("P2").GetTargetTexture().Width(), 768);
    RunUntilIdle();
    EXPECT_EQ(Current(), "P2");
}

TEST_F(TurnStates, APageListNamingAPageTheBookLacksDoesNotHoldTheTurnForever) {
    // Ghost is listed by both pages, so the wait after the turn meets a reachable name that can
    // never finish loading.
    WriteBook({{"P0", {"P1", "Ghost"}}, {"P1", {"P0", "Ghost"}}});
    Open();
    Animation().NextPage();
    RunUntilIdle();
    EXPECT_EQ(States(), "AnimatingToNext " + kAfterTurn);
    EXPECT_EQ(Current(), "P1");
    EXPECT_TRUE(BookSession::AllowedToShowMenu);
}

} // namespace
} // namespace PageTurnTests
