/*
 * Tests the pinch listener from gesture to camera: pinches change a shared zoom level and
 * position, the page camera follows, and the book session and the page swipe are told whether the
 * view is zoomed. A zoom of 1 shows the whole page and smaller values are closer in, down to 0.4.
 * Most tests call Make and then drive the listener's recognisers directly, while a few send real
 * touches through the input and step the runtime. Zoom and position are static, so they outlast a
 * single gesture and even the listener itself.
 */
#include <cmath>

#include "CameraFixture.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClickEvent.hpp"
#include "engine/cameras/WorldspaceScaler.hpp"
#include "input/Input.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

using namespace CamerasTest;
using host::GestureState;
using Wendle::Engine::BookSession;
using Wendle::Engine::PinchListener;

namespace {

class PinchTest : public CameraTest {
protected:
    // Without a swipe the listener gets a null pointer, which is how a book that has no page swipe
    // looks to it. Everything below that uses the listener or the viewport needs this call first.
    void Make(bool withSwipe = true) {
        viewport = &PageCamera();
        swipe = withSwipe ? &Swipe() : nullptr;
        listener = &Listener(swipe);
        Build();
        runtime->Step(); // the listener's recognisers are made on its first frame
    }
    // Drives the listener's scale recogniser directly.
    void Scale(GestureState state, float multiplier = 1, host::Vector2 focus = {512, 384}, float speed = 0) {
        // The values go in before Drive, because the listener's handler reads them while Drive
        // runs. The deltas are cleared so that nothing is left over from an earlier movement.
        auto& s = *listener->scaleGesture;
        s.scaleMultiplier = multiplier;
        s.scaleSpeed = speed;
        s.focusX = focus.x;
        s.focusY = focus.y;
        s.deltaX = s.deltaY = 0;
        s.Drive(state);
    }
    // The listener divides the zoom by the multiplier, so getting from 1 to 0.5 takes 1 / 0.5 = 2.
    // The target has to lie between 0.4 and 1 or it is clamped. The gesture is left executing; a
    // test that needs the end of the pinch drives Ended itself.
    void ZoomTo(float zoom) {
        Scale(GestureState::Began);
        Scale(GestureState::Executing, PinchListener::currentZoomLevel / zoom);
    }
    bool PanInService() const { return host::GestureService::Get()->Contains(listener->panGesture); }

    Wendle::Engine::PageCameraViewport* viewport = nullptr;
    SwipeProbe* swipe = nullptr;
    PinchListener* listener = nullptr;
};

// The new zoom is the start divided by the multiplier, then clamped: 1 / 0.5 = 2 becomes 1, and 1
// / 10 becomes 0.4. A focus at x = 768 lies (768 - 512) / 1024 = 0.25 of the screen right of the
// centre and pulls the view that way.
TEST_F(PinchTest, ZoomIsClampedBetweenTheMinimumAndTheWholePage) {
    struct Case {
        float startZoom, multiplier;
        host::Vector2 focus;
        float zoom;
        float positionX;
    } cases[] = {
        {1, 0.5f, {512, 384}, 1, 0},         // pinching outwards at the whole page changes nothing
        {1, 2, {512, 384}, 0.5f, 0},         // at the screen's centre no pan
        {1, 10, {512, 384}, 0.4f, 0},        // the most zoomed in
        {1, 2, {768, 384}, 0.5f, 0.25f},     // 0.25 × 2 × ln 2 × 0.5 = 0.173, within ±0.25
        {0.4f, 2, {768, 384}, 0.4f, 0},      // at the minimum the focus no longer moves the view
        {0.5f, 1.25f, {1024, 384}, 0.4f, 0}, // reaching the minimum: no focus term either
    };
    Make();
    for (auto& c : cases) {
        // Zoom and position are static and carry over from the previous case, so both are set anew
        // for each one.
        PinchListener::currentZoomLevel = c.startZoom;
        PinchListener::currentPositionNormalized.Reset();
        Scale(GestureState::Began);
        Scale(GestureState::Executing, c.multiplier, c.focus);
        EXPECT_NEAR(PinchListener::currentZoomLevel, c.zoom, 1e-5) << c.startZoom << " × " << c.multiplier;
        // The table's positionX only tells whether a shift is expected; the amount is worked out
        // here. The limit (1 - zoom) / 2 is the room left on either side, 0.25 at zoom 0.5.
        float expected = c.positionX == 0 ? 0 : std::min(0.25f * 2 * std::log(2.f) * 0.5f, (1 - c.zoom) / 2);
        EXPECT_NEAR(PinchListener::currentPositionNormalized->x, expected, 1e-5)
            << c.startZoom << " × " << c.multiplier;
        EXPECT_NEAR(viewport->Cam()->orthographicSize, 2.5f * c.zoom, 1e-5);
    }
}

// The pinch snaps back at 0.96 but not at 0.9, unless the view was being zoomed out fast: 401 is
// enough and 399 is not. In the last case the zoom went from 0.9 to 0.6, so it was zooming in and
// even a speed of 1000 does not snap.
TEST_F(PinchTest, EndingAPinchSnapsBackNearTheWholePageOrOnAFastZoomOut) {
    struct Case {
        float zoom;
        float lastZoomLevel;
        float speed;
        bool snapped;
    } cases[] = {{0.96f, 1, 0, true},
                 {0.9f, 1, 0, false},
                 {0.9f, 0.6f, 401, true},
                 {0.9f, 0.6f, 399, false},
                 {0.6f, 0.9f, 1000, false}};
    Make();
    for (auto& c : cases) {
        // ZoomTo starts from the current level, so the previous case has to be undone first. The
        // record is cleared afterwards, so that a call made during the reset is not counted.
        listener->Reset();
        swipe->subscribed.clear();
        ZoomTo(c.zoom);
        listener->lastZoomLevel = c.lastZoomLevel;
        listener->currentZoomSpeed = c.speed;
        // The handler is called directly, so the end is judged by the last level and speed written
        // above and not by those ZoomTo left behind. The state is then put back by hand to let the
        // next case begin a new pinch.
        listener->scaleGesture->state = GestureState::Ended;
        listener->ScaleGestureUpdated(*listener->scaleGesture);
        listener->scaleGesture->state = GestureState::Possible;
        std::string what = std::to_string(c.zoom) + " after " + std::to_string(c.lastZoomLevel);
        EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, c.snapped ? 1 : c.zoom) << what;
        EXPECT_EQ(BookSession::isZoomed, !c.snapped) << what;
        EXPECT_EQ(BookSession::swipeIsDisabled, !c.snapped) << what;
        // The pan recogniser is in service only while the view is zoomed; at the whole page the
        // same drag belongs to the page swipe, which is subscribed again instead.
        EXPECT_EQ(PanInService(), !c.snapped) << what;
        EXPECT_EQ(swipe->subscribed, std::vector<bool>{c.snapped}) << what;
        EXPECT_FLOAT_EQ(listener->lastZoomLevel, PinchListener::currentZoomLevel) << what;
    }
}

TEST_F(PinchTest, ADoubleTapResetsOnlyAZoomedView) {
    Make();
    auto& twice = *listener->tapGestureRecognizer;
    twice.Drive(GestureState::Ended);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    EXPECT_TRUE(swipe->subscribed.empty()); // at the whole page nothing happens

    ZoomTo(0.5f);
    twice.Drive(GestureState::Ended);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    // One entry in total: the tap at the whole page added none, and the reset subscribed the swipe
    // once.
    EXPECT_EQ(swipe->subscribed, std::vector<bool>{true});
    EXPECT_FALSE(BookSession::isZoomed);
}

TEST_F(PinchTest, InertiaDecaysByTheFrictionEveryFrameThenStops) {
    Make();
    ZoomTo(0.4f);
    auto& pan = *listener->panGesture;
    pan.deltaX = -10.24f; // 1% of the screen's width, at zoom 0.4
    pan.deltaY = 0;
    pan.velocityX = 150; // pixels per second: 150 − 2000 / 60 per frame lasts four frames
    pan.velocityY = 0;
    pan.Drive(GestureState::Executing);
    // Dragging left moves the view right: 10.24 / 1024 = 0.01 of the screen, times the zoom of
    // 0.4, is 0.004.
    EXPECT_NEAR(PinchListener::currentPositionNormalized->x, 0.004f, 1e-6);
    pan.Drive(GestureState::Ended);
    EXPECT_TRUE(listener->panEnded);

    // The glide starts from the last movement of the finger. Each frame shrinks that step by
    // slowDown before adding it, while the speed drops by a fixed amount and only decides how long
    // the glide lasts: about 116.7, 83.3, 50 and 16.7.
    float position = 0.004f, step = 0.004f;
    for (int frame = 1; frame <= 4; ++frame) {
        runtime->Step();
        step *= PinchListener::slowDown;
        position += step;
        EXPECT_NEAR(PinchListener::currentPositionNormalized->x, position, 1e-6) << "frame " << frame;
        EXPECT_NEAR(listener->lastPanSpeed, 150 - frame * PinchListener::friction / 60, 1e-3);
    }
    // The fifth frame would take the speed below zero, so it ends the glide. The position is
    // checked one frame later to show that neither frame moved the view.
    runtime->Step();
    EXPECT_FALSE(listener->panEnded);
    EXPECT_FLOAT_EQ(listener->lastPanSpeed, 0);
    runtime->Step();
    EXPECT_NEAR(PinchListener::currentPositionNormalized->x, position, 1e-6);
}

TEST_F(PinchTest, ThePanStaysWithinTheZoomedView) {
    Make();
    ZoomTo(0.8f);
    auto& pan = *listener->panGesture;
    pan.deltaX = -100000;
    // One unusable delta discards the whole movement: x stays at 0 although its own delta is a
    // valid number.
    pan.deltaY = std::nanf("");
    pan.Drive(GestureState::Executing);
    EXPECT_FLOAT_EQ(PinchListener::currentPositionNormalized->x, 0);
    pan.deltaY = 100000;
    pan.Drive(GestureState::Executing);
    // At zoom 0.8 the view can shift by (1 - 0.8) / 2 = 0.1 each way, so the huge deltas stop
    // there.
    EXPECT_NEAR(PinchListener::currentPositionNormalized->x, 0.1f, 1e-6);
    EXPECT_NEAR(PinchListener::currentPositionNormalized->y, -0.1f, 1e-6);
}

TEST_F(PinchTest, TheSamePinchThroughTouchesAndThroughTheRecogniserGivesTheSameZoomAndPan) {
    Make();
    // Two fingers about (768, 384), from 100 to 200 pixels apart in ten frames.
    auto distance = [](int i) { return 100.f + 10.f * static_cast<float>(i); };
    // Frame 0 puts both fingers down and later frames move them evenly apart, which keeps their
    // midpoint, the focus, at (768, 384). Each call takes one runtime frame.
    auto place = [&](int i) {
        float d = distance(i);
        if (i == 0) {
            host::Input::FingerDown(0, {768 - d / 2, 384});
            host::Input::FingerDown(1, {768 + d / 2, 384});
        } else {
            host::Input::FingerMove(0, {768 - d / 2, 384});
            host::Input::FingerMove(1, {768 + d / 2, 384});
        }
        runtime->Step();
    };
    for (int i = 0; i <= 10; ++i)
        place(i);
    // Copied now, because the values are static and the second run below overwrites them. The
    // fingers went from 100 to 200 pixels apart, so the zoom is 1 × 100 / 200 = 0.5.
    float touchZoom = PinchListener::currentZoomLevel;
    host::Vector2 touchPan = PinchListener::currentPositionNormalized;
    host::Input::FingerUp(0, {718, 384});
    host::Input::FingerUp(1, {818, 384});
    runtime->Step();
    EXPECT_NEAR(touchZoom, 0.5f, 1e-5);
    EXPECT_GT(touchPan.x, 0);

    listener->Reset();
    // The recogniser begins once the fingers are 10 pixels further apart (0.05 inch at 100 dots per inch)
    // and reports the change since the fingers went down with its first update.
    Scale(GestureState::Began, 1, {768, 384});
    // The first update covers two frames at once, 120 / 100 = 1.2, and the following ones a single
    // frame each, 130 / 120 up to 200 / 190. Multiplied together they give 200 / 100 = 2, the same
    // as the touches.
    Scale(GestureState::Executing, distance(2) / distance(0), {768, 384});
    for (int i = 3; i <= 10; ++i)
        Scale(GestureState::Executing, distance(i) / distance(i - 1), {768, 384});
    EXPECT_NEAR(PinchListener::currentZoomLevel, touchZoom, 1e-5);
    EXPECT_NEAR(PinchListener::currentPositionNormalized->x, touchPan.x, 1e-5);
    EXPECT_NEAR(PinchListener::currentPositionNormalized->y, touchPan.y, 1e-5);
}

// After a zoom reset the swipe is free again only if neither block is set; the one for the whole
// book comes from the swipe itself, the one for the page from the session.
TEST_F(PinchTest, AZoomResetKeepsThePagesOwnSwipeBlock) {
    struct Case {
        bool bookWide, onPage, disabled;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    Make();
    for (auto c : cases) {
        swipe->swipeDisabled = c.bookWide;
        BookSession::swipeIsDisabledOnPage = c.onPage;
        ZoomTo(0.5f);
        Wendle::Engine::PageHooks::ResetZoom(); // as before a page change
        EXPECT_EQ(BookSession::swipeIsDisabled, c.disabled) << c.bookWide << c.onPage;
        EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    }
}

TEST_F(PinchTest, ABookWithoutASwipeCountsAsNotInTransitionAndSwipeDisabled) {
    Make(false);
    // The zoom goes through because a missing swipe is never in transition. The swipe flag stays
    // set even after the reset, as there is nothing to swipe.
    ZoomTo(0.5f);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 0.5f);
    Scale(GestureState::Ended);
    EXPECT_TRUE(BookSession::swipeIsDisabled);
    Wendle::Engine::PageHooks::ResetZoom();
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    EXPECT_TRUE(BookSession::swipeIsDisabled);
    EXPECT_FALSE(BookSession::isZoomed);
}

TEST_F(PinchTest, APinchWhileSwipingOrOnAPageThatBlocksZoomingIsIgnoredAndResetsTheZoom) {
    Make();
    ZoomTo(0.5f);
    swipe->inTransition = true;
    // Unhindered, this update would take the zoom from 0.5 to the minimum of 0.4; during a
    // transition it goes back to 1 instead. The second attempt, from 1, would reach 0.5 but is
    // held by the page's flag.
    Scale(GestureState::Executing, 2);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    swipe->inTransition = false;
    BookSession::zoomIsDisabledOnPage = true;
    Scale(GestureState::Executing, 2);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
}

TEST_F(PinchTest, EnablingAPageCameraAppliesTheCurrentZoomInsteadOfResettingIt) {
    Make();
    auto& next = *viewport; // the neighbouring page's camera is switched off and on again
    ZoomTo(0.5f);
    next.GetObject().SetActive(false);
    next.GetObject().SetActive(true);
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 0.5f);
    EXPECT_TRUE(BookSession::isZoomed);
    // The camera's size is 2.5 at the whole page, so zoom 0.5 gives 1.25.
    EXPECT_NEAR(next.Cam()->orthographicSize, 1.25f, 1e-5);
    listener->tapGestureRecognizer->Drive(GestureState::Ended); // a double tap still gets the reader out
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 1);
    EXPECT_NEAR(next.Cam()->orthographicSize, 2.5f, 1e-5);
}

TEST_F(PinchTest, AWorldspaceScalerOutsideAPageFailsItsSetUp) {
    host::LogCapture log;
    auto& cam = PageCamera();
    // The canvas has no parent page. Everything else the scaler asks for is in place, so the
    // missing page is the only reason left for it to fail.
    auto& canvasObject = builder->Object("Canvas");
    builder->Add<host::RectTransform>(canvasObject);
    auto& canvas = builder->Add<host::Canvas>(canvasObject);
    canvas.renderMode = host::RenderMode::WorldSpace;
    auto& scaler = builder->Add<Wendle::Engine::WorldspaceScaler>(canvasObject);
    scaler.canvas = &canvas;
    scaler.cam = cam.Cam();
    Build();
    runtime->Step();
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "needs a page with a page camera viewport around it"))
        << log.Dump();
    EXPECT_FALSE(scaler.pageCameraViewport);
}

} // namespace

namespace {

// Keeps the click events it is handed.
class ClickSink : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    // The sink is the engine's instance for as long as it lives. As a local of the test it goes
    // before the fixture's TearDown ends the runtime.
    ClickSink() { InstallAsInstance(); }
    ~ClickSink() override { Reset(); }
    struct Click {
        int page;
        host::Vector2 position;
        float seconds;
    };
    std::vector<Click> clicks;

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event, std::string_view) override {
        // A pointer cast gives null for other kinds of event, which are passed over. The figures
        // are copied out, so the sink does not depend on how long the event lives.
        if (auto* click = dynamic_cast<const Wendle::Engine::Analytics::ClickEvent*>(&event))
            clicks.push_back({click->PageNumber, click->Position(), click->Seconds});
    }
};

TEST_F(PinchTest, TapsAndLongPressesAreReportedAsClicksWithTheirPlaceAndTime) {
    ClickSink sink;
    Make();
    host::Input::FingerDown(0, {100, 200});
    runtime->Step();
    host::Input::FingerUp(0, {100, 200});
    runtime->Step();
    ASSERT_EQ(sink.clicks.size(), 1u);
    EXPECT_EQ(sink.clicks[0].page, -1); // a book without a multipage manager
    EXPECT_EQ(sink.clicks[0].position, (host::Vector2{100, 200}));
    // The finger was down for one frame, and a frame lasts 1/60 second.
    EXPECT_NEAR(sink.clicks[0].seconds, 1 / 60.0, 1e-5);

    auto& press = *listener->longPressGesture;
    press.focusX = 300;
    press.focusY = 400;
    press.elapsedSeconds = 0.8f;
    press.Drive(GestureState::Began); // only the end of a press is a click
    press.Drive(GestureState::Ended);
    ASSERT_EQ(sink.clicks.size(), 2u);
    EXPECT_EQ(sink.clicks[1].position, (host::Vector2{300, 400}));
    EXPECT_FLOAT_EQ(sink.clicks[1].seconds, 0.8f);
}

} // namespace

namespace {

TEST_F(PinchTest, ADestroyedListenerLeavesNoRecogniserOrHandlerBehind) {
    Make();
    ZoomTo(0.5f);
    // The pinch has to end while zoomed for the pan recogniser to join; it is one of the five
    // counted below.
    Scale(GestureState::Ended); // the pan recogniser joins
    auto* service = host::GestureService::Get();
    EXPECT_EQ(service->Count(), 5u);
    host::Destroy(&listener->GetObject());
    runtime->Step();
    EXPECT_EQ(service->Count(), 0u);
    EXPECT_FALSE(PinchListener::ZoomWasReset.HasSubscribers());
    PinchListener::ResetZoom(); // nobody answers; nothing breaks
    // The reset is carried out by a listener answering the event. With none left the static zoom
    // simply keeps its last value.
    EXPECT_FLOAT_EQ(PinchListener::currentZoomLevel, 0.5f);
}

} // namespace
