/*
 * Checks what the reader sees around a page turn: the hint that nudges the page, the quads that
 * carry the pages during a drag, and the view held down under the title menu. The tests open a
 * short book, call the animation or the session directly and step frames by hand. They then
 * compare the sequence of noted states with the objects, camera positions and textures that
 * result. Reading the states also empties the record, so each comparison covers just the frames
 * since the previous one.
 */
#include <gtest/gtest.h>

#include "PageTurnFixture.hpp"
#include "engine/nodes/bookflow/BookPageManagers.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "render/Layers.hpp"

namespace PageTurnTests {
namespace {

using Wendle::Engine::BookSession;
using Wendle::Engine::HintableType;

class HintAndView : public PageTurnTest {};

TEST_F(HintAndView, TheHintNudgesThePageTwiceTowardTheNextOneWithoutBlockingTouch) {
    WriteBook(2);
    Open();
    EXPECT_EQ(Animation().Type(), HintableType::PageSwipe);
    EXPECT_TRUE(Animation().WillingToHint());
    Animation().Hint();
    EXPECT_FALSE(Animation().WillingToHint());
    int nudges = 0;
    float lowest = 0, previous = 0;
    // A nudge is counted where the offset turns from falling to rising. Offsets of 0, -0.03, -0.05
    // and -0.02 count one, at the last value; a page that only fell would count none.
    bool falling = false;
    while (CurrentState() == State::AnimatingHint) {
        EXPECT_FALSE(Wendle::Engine::InteractionBlockers::IsInteractionBlocked());
        Frame();
        float offset = Animation().swipeOffsetX;
        lowest = std::min(lowest, offset);
        if (offset > previous && falling)
            ++nudges;
        falling = offset < previous;
        previous = offset;
    }
    // When the hint's own state ends the book is not yet at rest: it passes through the same two
    // waiting states as a finished turn.
    RunUntilIdle();
    EXPECT_EQ(States(), "AnimatingHint WaitingForOneFrameBeforeWaitingForReachablePagesToLoad "
                        "WaitingForNewReachablePagesToLoad Idle");
    EXPECT_EQ(nudges, 2);
    // Negative offsets lead toward the next page. The tolerance leaves room for the lowest point
    // falling between two frames.
    EXPECT_NEAR(lowest, -0.05f, 0.002f);
    EXPECT_FALSE(Obj("P1 Root").ActiveInHierarchy()) << "the next page is put away again";
    EXPECT_EQ(Current(), "P0");

    // On the last page there is nothing to hint at; nor while swiping is off.
    GoTo("P1");
    Animation().Hint();
    EXPECT_EQ(CurrentState(), State::Idle);
    BookSession::swipeIsDisabled = true;
    EXPECT_FALSE(Animation().WillingToHint());
}

TEST_F(HintAndView, TheViewShowsEachPageOnAQuadThatFillsTheSwipeCamerasViewAsThePageFillsTheScreen) {
    WriteBook(3);
    Open();
    GoTo("P1");
    // The frames are written inactive, and no frame is stepped after this call, so the view must
    // be complete as soon as the drag begins.
    Animation().BeginDragging();
    EXPECT_TRUE(SwipeCamera().ShowsLayer("Default"));
    EXPECT_FALSE(SwipeCamera().ShowsLayer("Image Effects"));
    struct Row {
        const char* frame;
        const char* page;
        float x;
    };
    // The swipe camera's orthographic size of 5 is half its height, so it sees 10 units down and
    // 10 × 1024 / 768 = 13.333 across. A quad of that size fills the view, and the neighbours
    // stand one full width to either side.
    for (const Row& r :
         {Row{"Previous Frame", "P0", -13.333f}, Row{"Current Frame", "P1", 0}, Row{"Next Frame", "P2", 13.333f}}) {
        SCOPED_TRACE(r.frame);
        host::SceneObject& frame = Obj(r.frame);
        EXPECT_TRUE(frame.ActiveSelf());
        EXPECT_NEAR(frame.LocalPosition().x, r.x, 1e-3f);
        EXPECT_EQ(frame.LocalPosition().z, -50);
        EXPECT_NEAR(frame.LocalScale().x, 13.333f, 1e-3f);
        EXPECT_NEAR(frame.LocalScale().y, 10, 1e-3f);
        EXPECT_EQ(Quad(r.frame).material->ShaderName(), "Unlit/Texture");
        auto texture = PageCamera(r.page).GetTargetTexture();
        ASSERT_TRUE(texture.IsAlive());
        // The quad must show the very texture its page camera draws into, at the size of the
        // screen.
        EXPECT_EQ(Quad(r.frame).material->mainTexture, texture);
        EXPECT_EQ(texture.Width(), 1024);
        EXPECT_EQ(texture.Height(), 768);
    }
}

TEST_F(HintAndView, TheTitleMenuHoldsTheViewDownAcrossATurnShowingTheNewPage) {
    WriteBook(3);
    Open();
    BookSession::SetGlobalViewportOffset({0, -0.2f});
    BookSession::SetGlobalViewportOffsetIsEnabled(true);
    // Both session calls act at once: the state and the camera position are checked without
    // stepping a frame.
    EXPECT_EQ(CurrentState(), State::StaticallyOffset);
    EXPECT_TRUE(Obj("Current Frame").ActiveSelf());
    EXPECT_FALSE(Obj("Next Frame").ActiveSelf());
    EXPECT_FALSE(Obj("P1 Root").ActiveInHierarchy());
    // The offset is a share of the view's height of 10 units. The camera moves the opposite way,
    // up by 2, which makes the page appear lower.
    EXPECT_NEAR(SwipeCamera().GetObject().Position().y, 2, 1e-4f); // -0.2 × 5 × -2
    BookSession::SetGlobalViewportOffset({0, -0.1f});
    EXPECT_NEAR(SwipeCamera().GetObject().Position().y, 1, 1e-4f);

    Animation().NextPage();
    // RunUntilIdle would not stop here, because with the offset on a turn comes to rest in
    // StaticallyOffset. The limit of 300 frames turns a stuck animation into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 300 && CurrentState() != State::StaticallyOffset; ++i)
        Frame();
    EXPECT_EQ(States(), "AnimatingToNext WaitingForOneFrameBeforeWaitingForReachablePagesToLoad "
                        "WaitingForNewReachablePagesToLoad StaticallyOffset");
    EXPECT_EQ(Current(), "P1");
    // The view is built again for the page that is current now.
    EXPECT_EQ(Quad("Current Frame").material->mainTexture, PageCamera("P1").GetTargetTexture());
    EXPECT_TRUE(PageCamera("P1").GetTargetTexture().IsAlive());
    EXPECT_NEAR(SwipeCamera().GetObject().Position().x, 0, 1e-4f);
    EXPECT_NEAR(SwipeCamera().GetObject().Position().y, 1, 1e-4f);
    EXPECT_FALSE(BookSession::AllowedToShowMenu);

    BookSession::SetGlobalViewportOffsetIsEnabled(false);
    // This state is set by the call itself, and the next step already moves past it, so it is
    // absent from the states compared below.
    EXPECT_EQ(CurrentState(), State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad);
    RunUntilIdle();
    EXPECT_EQ(States(), "WaitingForNewReachablePagesToLoad Idle");
    EXPECT_FALSE(Obj("Current Frame").ActiveSelf());
    // The position the fixture gave the camera, so nothing of the offset is left behind.
    EXPECT_EQ(SwipeCamera().GetObject().Position(), (host::Vector3{0, 0, -110}));
    EXPECT_FALSE(PageCamera("P1").IsInMultipageMode());
    EXPECT_TRUE(BookSession::AllowedToShowMenu);
}

TEST_F(HintAndView, ThePageNodesFindTheAnimation) {
    WriteBook(2);
    Open();
    Wendle::Engine::BookPageManagers managers;
    managers.Find();
    // Both sides are compared as interface pointers to the one animation in the loaded scene; the
    // managers were not handed it.
    EXPECT_EQ(managers.Animation(), static_cast<Wendle::Engine::IPageChangeAnimation*>(&Animation()));
    EXPECT_TRUE(managers.Animation()->WillAllowSwipe());
}

} // namespace
} // namespace PageTurnTests
