// The title menu's pull-down frame by frame: two fingers side by side on a 1024 x 768 screen whose
// full-screen canvas has the screen's size; the menu is 192 units tall, a quarter of the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/flows/intitle/TitleMenuRevealer.hpp"
#include "device/Device.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "gestures/GestureService.hpp"
#include "input/Input.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "ui/RectTransform.hpp"

namespace {

using Orlind::App::TitleMenuRevealer;
using State = TitleMenuRevealer::State;
using host::Input;
using host::Vector2;
using Wendle::Engine::BookSession;

// Simulated fingers and wheel steps drive one TitleMenuRevealer, and its state, its visibility and
// the page offset in BookSession are compared after runtime steps. Pull feeds positions and
// returns one frame after the release, so a test normally calls Settle next, which steps to a
// resting state and checks the offset on each frame. Screen y grows upwards, so negative moves
// pull the menu down. A fully shown menu moves the page by -192 / 768 = -0.25. BookSession's
// switches are static, so a test that changes one has to put it back before its next part.
constexpr float kMenu = 192, kScreenH = 768;

class TitleMenuTest : public ::testing::Test {
protected:
    // The screen size and the DPI are set before the runtime exists, and the menu's height and
    // hint curve before the first two frames run.
    TitleMenuTest() {
        host::Device::SetScreen(1024, 768);
        host::Device::SetDpi(100); // the pan starts after 10 pixels
        rt_.emplace();
        BookSession::AllowedToShowMenu = true;
        auto& object = rt_->GetWorld().CreateObject("Title menu");
        revealer = &object.AddComponent<TitleMenuRevealer>();
        revealer->menuHeightLarge = kMenu;
        revealer->hintNudgeAnimation = host::AnimationCurve::EaseInOut(0, 0, 0.6f, 0.4f);
        resetToken_ = Wendle::Engine::PinchListener::ZoomWasReset.Subscribe([this] { ++zoomResets; });
        Frames(2);
    }
    // Members are destroyed in reverse order, which would leave the runtime for last. The explicit
    // reset ends it while the counter and the token that the zoom callback relies on still exist.
    ~TitleMenuTest() override { rt_.reset(); }
    void Frame() { rt_->Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Two fingers 120 px apart across (or along, when `stacked`) at the height `y`, moved by `moves` (one
    // step a frame), then lifted.
    void Pull(std::vector<float> moves, bool stacked = false, int fingers = 2, float y = 600) {
        Vector2 a{400, y}, b = stacked ? Vector2{400, y - 120} : Vector2{520, y};
        Input::FingerDown(0, a);
        if (fingers > 1)
            Input::FingerDown(1, b);
        // The fingers rest for one frame before they move, so the touch-down and the first move
        // reach the gesture in separate frames.
        Frame();
        float dy = 0;
        for (float m : moves) {
            // Moves add up: -17, -17, -17 from a height of 600 puts the fingers at 583, 566 and
            // 549. With no moves the loop is skipped and the fingers lift where they landed.
            dy += m;
            Input::FingerMove(0, a + Vector2{0, dy});
            if (fingers > 1)
                Input::FingerMove(1, b + Vector2{0, dy});
            Frame();
            during.push_back(revealer->CurrentState());
        }
        Input::FingerUp(0, a + Vector2{0, dy});
        if (fingers > 1)
            Input::FingerUp(1, b + Vector2{0, dy});
        Frame();
    }
    void Tap(float y) {
        Input::FingerDown(0, {500, y});
        Frame();
        Input::FingerUp(0, {500, y});
        Frame();
    }
    // Frames until the menu rests, the page's offset checked against the menu's visibility on each.
    void Settle() {
        // At least one frame runs, even from a resting state. Reaching the limit of 120 frames is
        // no failure in itself, so callers check the state afterwards.
        for (int i = 0; i < 120; ++i) {
            Frame();
            EXPECT_FLOAT_EQ(BookSession::GlobalViewportOffset().y, -revealer->Visibility() * kMenu / kScreenH);
            if (revealer->CurrentState() == State::Hidden || revealer->CurrentState() == State::Shown)
                return;
        }
    }
    // A failed ASSERT here only leaves this helper; the calling test goes on.
    void Open() {
        Pull({-30, -30});
        Settle();
        ASSERT_EQ(revealer->CurrentState(), State::Shown);
    }

    // Optional, so that the constructor can set up the device before the runtime is created.
    std::optional<host::Runtime> rt_;
    // Points into the world of rt_ and is valid only as long as that runtime lives.
    TitleMenuRevealer* revealer = nullptr;
    std::vector<State> during;
    int zoomResets = 0;
    host::EventToken resetToken_;
};

TEST_F(TitleMenuTest, PullsOpenPastTheThresholdOrOnReleaseAndCloseUpwards) {
    // The sums decide the outcome. 51 px opens while the fingers are still down, and 20 px opens
    // on release. -40, 30, 30 starts a drag, since 40 exceeds the 10 px start, but ends 20 px
    // above the starting point and leaves the menu hidden.
    struct Case {
        const char* what;
        bool startShown;
        std::vector<float> moves; // pixels a frame, negative downwards
        bool stacked;
        int fingers;
        State rest;
    } cases[] = {
        {"one finger", false, {-30, -30, -30}, false, 1, State::Hidden},
        {"51 px down", false, {-17, -17, -17}, false, 2, State::Shown},
        {"20 px down, released", false, {-10, -10}, false, 2, State::Shown},
        {"released without moving", false, {}, false, 2, State::Shown},
        {"fingers one above the other", false, {-30, -30, -30}, true, 2, State::Hidden},
        {"past the threshold, then back above the start", false, {-40, 30, 30}, false, 2, State::Hidden},
        {"20 px up from the open menu", true, {10, 10}, false, 2, State::Hidden},
        {"pushed 60 px up from the open menu", true, {20, 20, 20}, false, 2, State::Hidden},
    };
    for (auto& c : cases) {
        if (c.startShown)
            Open();
        during.clear();
        Pull(c.moves, c.stacked, c.fingers);
        Settle();
        EXPECT_EQ(revealer->CurrentState(), c.rest) << c.what;
        float offset = c.rest == State::Shown ? -kMenu / kScreenH : 0;
        EXPECT_FLOAT_EQ(BookSession::GlobalViewportOffset().y, offset) << c.what;
        EXPECT_EQ(BookSession::GlobalViewportOffsetIsEnabled(), c.rest == State::Shown) << c.what;
        // The actual state is asked, not the expected one, so a case that wrongly ended open is
        // closed as well.
        if (revealer->CurrentState() == State::Shown) {
            Pull({30, 30}); // close for the next case
            Settle();
        }
        // Each case starts from a hidden menu; if this one cannot be closed, the remaining results
        // would mean nothing.
        ASSERT_EQ(revealer->CurrentState(), State::Hidden) << c.what;
    }
}

TEST_F(TitleMenuTest, WhileDraggingTheMenuWaitsAndItAnimatesOnlyOnceDecided) {
    Input::FingerDown(0, {400, 600});
    Input::FingerDown(1, {520, 600});
    Frame();
    // The first step of 15 px already exceeds the 10 px at which the pan starts, while 45 px is
    // still short of the decision.
    for (float dy : {-15.0f, -30.0f, -45.0f}) {
        Input::FingerMove(0, {400, 600 + dy});
        Input::FingerMove(1, {520, 600 + dy});
        Frame();
        EXPECT_EQ(revealer->CurrentState(), State::Dragging) << dy;
        EXPECT_FLOAT_EQ(revealer->Visibility(), 0) << dy;
        EXPECT_FALSE(revealer->InterractionAllowed()) << "the artwork refuses touch while dragging";
    }
    Input::FingerMove(0, {400, 540});
    Input::FingerMove(1, {520, 540});
    Frame(); // 60 px: decided, the animation starts next frame
    EXPECT_EQ(revealer->CurrentState(), State::AnimatingToShown);
    // Starting at 0 demands visible progress from the very first frame. The fingers are still
    // down, so the animation does not depend on their release.
    float last = 0;
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_GT(revealer->Visibility(), last);
        last = revealer->Visibility();
    }
    Input::FingerUp(0, {400, 540});
    Input::FingerUp(1, {520, 540});
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Shown);
    // The release after the decision must not count as a second opening.
    EXPECT_EQ(host::Prefs::GetInt(Wendle::Engine::PrefsKeys::Hinting::TitleMenuOpenedCountKey), 1);
}

TEST_F(TitleMenuTest, TapsBelowTheMenuCloseItAndTapsInsideDoNot) {
    // A notch of 44 units: the visible menu reaches 236 units down from the top.
    auto& safe = rt_->GetWorld().CreateObject("Safe area").AddComponent<host::RectTransform>();
    // Stretched over the whole parent with its top edge 44 units lower, which models the notch.
    safe.SetAnchors({0, 0}, {1, 1});
    safe.SetOffsetMax({0, -44});
    revealer->safeArea = host::Ref<host::RectTransform>(&safe);
    // Settle, called in here, still expects a page offset of 192 units: the notch makes the menu
    // taller but does not move the page further.
    Open();
    EXPECT_FLOAT_EQ(revealer->FullHeight(), kMenu + 44);
    // Measured from the bottom, the menu's lower edge is at 768 - 236 = 532. Without the notch it
    // would be at 576, so a tap at 560 closes the menu if the 44 units are forgotten.
    for (float y : {760.0f, 560.0f}) { // in the menu; the second in its band below the notch
        Tap(y);
        Frames(3);
        EXPECT_EQ(revealer->CurrentState(), State::Shown) << y;
    }
    Tap(300);
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);
    EXPECT_EQ(zoomResets, 1) << "the zoom resets when the menu has closed";
}

TEST_F(TitleMenuTest, APageTurnClosesTheMenuAndEndsADragItCutsOff) {
    Open();
    // No touch is involved: clearing the flag alone has to start the closing within one frame, or
    // Settle returns at once with the menu still shown.
    BookSession::AllowedToShowMenu = false; // a page turn runs
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);
    auto* service = host::GestureService::Get();
    EXPECT_FALSE(service->Contains(revealer->PullDownGesture()));
    Pull({-30, -30});
    EXPECT_EQ(revealer->CurrentState(), State::Hidden) << "no pull while the page turns";
    BookSession::AllowedToShowMenu = true;
    Frame();
    EXPECT_TRUE(service->Contains(revealer->PullDownGesture()));

    // A turn that starts mid-drag takes the gesture out; its end puts the menu back.
    Input::FingerDown(0, {400, 600});
    Input::FingerDown(1, {520, 600});
    Frame();
    // 20 px is enough to start the drag and too little to decide it, so the turn meets an
    // undecided menu.
    Input::FingerMove(0, {400, 580});
    Input::FingerMove(1, {520, 580});
    Frame();
    ASSERT_EQ(revealer->CurrentState(), State::Dragging);
    BookSession::AllowedToShowMenu = false;
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);
    // The fingers are still down here, so the block on the artwork must end with the drag and not
    // wait for their release.
    EXPECT_TRUE(revealer->InterractionAllowed());
    Input::FingerUp(0, {400, 580});
    Input::FingerUp(1, {520, 580});
    Frame();
}

TEST_F(TitleMenuTest, ZoomedPagesTheWheelAndTheHint) {
    BookSession::isZoomed = true;
    Pull({-30, -30});
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);
    BookSession::isZoomed = false;

    Input::ScrollWheel({0, 1});
    Frame();
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Shown);
    Input::ScrollWheel({0, -1});
    Frame();
    Settle();
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);

    ASSERT_TRUE(revealer->WillingToHint());
    revealer->Hint();
    EXPECT_EQ(revealer->CurrentState(), State::AnimatingHint);
    EXPECT_TRUE(revealer->InterractionAllowed()) << "a hint does not block the artwork";
    float peak = 0;
    // Settle would not record the peak, so this loop repeats its offset check and is bounded in
    // case the hint never ends.
    for (int i = 0; i < 100 && revealer->CurrentState() == State::AnimatingHint; ++i) {
        Frame();
        peak = std::max(peak, revealer->Visibility());
        EXPECT_FLOAT_EQ(BookSession::GlobalViewportOffset().y, -revealer->Visibility() * kMenu / kScreenH);
    }
    // The curve rises from 0 to 0.4 over 0.6 seconds. Frames sample it at intervals, so a peak
    // from 0.38 to 0.42 is accepted.
    EXPECT_NEAR(peak, 0.4f, 0.02f) << "the nudge follows its curve";
    EXPECT_EQ(revealer->CurrentState(), State::Hidden);
    EXPECT_FLOAT_EQ(BookSession::GlobalViewportOffset().y, 0);
}

} // namespace
