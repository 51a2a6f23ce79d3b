/*
 * Drives gesture recognisers with simulated fingers and checks the states they report. A test
 * queues finger events, steps the runtime by one frame so that they are processed, and reads the
 * log that the recognisers' handlers filled. Distances depend on the screen density and speeds on
 * 60 frames a second, so the expected numbers follow from pixels per frame. Tests that loop over
 * cases clear the log and remove their recogniser each time, or an earlier one would write into
 * the next case's log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "device/Device.hpp"
#include "gestures/GestureService.hpp"
#include "input/Input.hpp"
#include "runtime/Runtime.hpp"

using namespace host;

namespace {

const char* Name(GestureState s) {
    switch (s) {
    case GestureState::Possible:
        return "Possible";
    case GestureState::Began:
        return "Began";
    case GestureState::Executing:
        return "Executing";
    case GestureState::Ended:
        return "Ended";
    case GestureState::Failed:
        return "Failed";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen size and density are set through static calls and one test changes the density,
        // so both are set again before each test.
        Device::SetScreen(800, 600);
        Device::SetDpi(100); // thresholds: 0.1 inch = 10 pixels
    }

    // Adds a recogniser that writes "tag:State" for each update into the log.
    template <class R> std::shared_ptr<R> Watch(const std::string& tag) {
        // The handler captures the fixture and a copy of the tag. All watched recognisers share
        // one log, so it also shows the order between them. A test may replace or wrap the handler
        // afterwards.
        auto r = std::make_shared<R>();
        r->StateUpdated = [this, tag](GestureRecognizer& g) { log.push_back(tag + ":" + Name(g.state)); };
        GestureService::Get()->Add(r);
        return r;
    }
    // Joins the log with spaces. An Executing entry is dropped only if the text so far ends with
    // the same entry: Began, Executing, Executing, Ended reads as Began, Executing, Ended, while
    // Executing updates of two tags that alternate all stay.
    std::string States() const {
        std::string out;
        for (auto& s : log)
            if (!s.ends_with(":Executing") || !out.ends_with(s)) // repeated Executing updates read as one
                out += (out.empty() ? "" : " ") + s;
        return out;
    }
    void Frame() { runtime.Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Two fingers, symmetric about `focus`, from `from` to `to` pixels apart over `frames` frames.
    void Pinch(Vector2 focus, float from, float to, int frames) {
        Input::FingerDown(0, {focus.x - from / 2, focus.y});
        Input::FingerDown(1, {focus.x + from / 2, focus.y});
        Frame();
        for (int i = 1; i <= frames; ++i) {
            // From 100 to 200 over 10 frames, the first step gives 110: with the focus at x = 400
            // the fingers stand at 345 and 455. The midpoint never moves.
            float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            Input::FingerMove(0, {focus.x - d / 2, focus.y});
            Input::FingerMove(1, {focus.x + d / 2, focus.y});
            Frame();
        }
        // The last step already reached `to`, so the lift adds no movement.
        Input::FingerUp(0, {focus.x - to / 2, focus.y});
        Input::FingerUp(1, {focus.x + to / 2, focus.y});
        Frame();
    }
    // The touch and the lift fall in different frames, holdFrames apart, so a tap takes holdFrames
    // + 1 frames in all.
    void Tap(Vector2 at, int holdFrames = 1) {
        Input::FingerDown(0, at);
        Frames(holdFrames);
        Input::FingerUp(0, at);
        Frame();
    }

    Runtime runtime;
    std::vector<std::string> log;
};

TEST_F(GestureTest, APinchReportsTheWholeChangeOfDistanceAsTheProductOfItsMultipliers) {
    auto scale = Watch<ScaleGestureRecognizer>("scale");
    float product = 1;
    float lastSpeed = 0;
    // The init-capture copies the logging handler before the assignment replaces it, so States()
    // still works.
    scale->StateUpdated = [&, inner = scale->StateUpdated](GestureRecognizer& g) {
        inner(g);
        if (g.state == GestureState::Executing) {
            // Successive ratios such as 110/100 and 120/110 cancel out and leave 200/100 = 2.
            // Distance covered before the start has to be included, or the product would fall
            // short.
            product *= scale->scaleMultiplier;
            lastSpeed = scale->scaleSpeed;
            EXPECT_FLOAT_EQ(g.focusX, 400);
            EXPECT_FLOAT_EQ(g.focusY, 300);
        }
    };
    Pinch({400, 300}, 100, 200, 10); // 10 pixels per frame at 60 frames a second
    EXPECT_EQ(States(), "scale:Began scale:Executing scale:Ended");
    EXPECT_NEAR(product, 2, 1e-4);
    EXPECT_NEAR(lastSpeed, 600, 1e-2);
    // Ended is seen only by the handler: afterwards the recogniser is back at Possible, ready for
    // another gesture.
    EXPECT_EQ(scale->state, GestureState::Possible);
}

TEST_F(GestureTest, MovementThresholdsAreInchesAtTheScreensDensity) {
    // Each pair lies just below and just above the threshold: 10 pixels at 100 dpi, 30 at 300. A
    // density of 0 still gives a usable threshold, between 15 and 17 pixels.
    struct Case {
        float dpi;
        float moved;
        bool began;
    } cases[] = {{100, 9, false}, {100, 11, true}, {300, 29, false}, {300, 31, true}, {0, 15, false}, {0, 17, true}};
    for (auto c : cases) {
        Device::SetDpi(c.dpi);
        log.clear();
        auto pan = Watch<PanGestureRecognizer>("pan");
        Input::FingerDown(0, {100, 100});
        Frame();
        Input::FingerMove(0, {100 + c.moved, 100});
        Frame();
        Input::FingerUp(0, {100 + c.moved, 100});
        Frame();
        // The only move is used up by starting the pan, so no Executing comes between Began and
        // Ended.
        EXPECT_EQ(States(), c.began ? "pan:Began pan:Ended" : "") << c.dpi << " dpi, moved " << c.moved;
        GestureService::Get()->Remove(pan);
    }
}

TEST_F(GestureTest, PanDeltasAndVelocityArePixelsAndPixelsPerSecond) {
    auto pan = Watch<PanGestureRecognizer>("pan");
    std::vector<float> deltas;
    // Replaces the logging handler, so this test collects deltas and leaves the log empty.
    pan->StateUpdated = [&](GestureRecognizer& g) {
        if (g.state == GestureState::Executing)
            deltas.push_back(g.deltaX);
    };
    Input::FingerDown(0, {100, 100});
    Frame();
    for (int i = 1; i <= 12; ++i) {
        Input::FingerMove(0, {100 + 5.f * static_cast<float>(i), 100});
        Frame();
    }
    // The second move stands at exactly 10 pixels and does not start the pan; the third, at 15,
    // does. Moves 4 to 12 give the nine updates.
    EXPECT_EQ(deltas.size(), 9u); // three frames to pass 10 pixels, then one update a frame
    for (float d : deltas)
        EXPECT_FLOAT_EQ(d, 5);
    // 5 pixels a frame at 60 frames a second is 300. The finger is still down here, and with no
    // vertical movement the speed equals the horizontal velocity.
    EXPECT_NEAR(pan->velocityX, 300, 1e-2);
    EXPECT_NEAR(pan->Speed(), 300, 1e-2);
}

TEST_F(GestureTest, ADirectionalPanStartsOnlyInItsAllowedDirections) {
    // The larger component decides the direction: {-20, 3} counts as left, {3, 20} does not count
    // as sideways. Y grows upwards, so {0, 20} is up. All moves exceed the 10 pixel threshold,
    // leaving direction alone to decide.
    struct Case {
        unsigned directions;
        Vector2 move;
        bool began;
    } cases[] = {{PanLeft | PanRight, {-20, 3}, true},
                 {PanLeft | PanRight, {3, 20}, false},
                 {PanUp, {0, 20}, true},
                 {PanDown, {0, 20}, false}};
    for (auto c : cases) {
        log.clear();
        auto pan = Watch<DirectionalPanGestureRecognizer>("pan");
        pan->directions = c.directions;
        Input::FingerDown(0, {300, 300});
        Frame();
        Input::FingerMove(0, Vector2{300, 300} + c.move);
        Frame();
        Input::FingerUp(0, Vector2{300, 300} + c.move);
        Frame();
        EXPECT_EQ(States(), c.began ? "pan:Began pan:Ended" : "") << c.directions;
        GestureService::Get()->Remove(pan);
    }
}

TEST_F(GestureTest, TapsLongPressesAndWhichRecognisersRunTogether) {
    auto single = Watch<TapGestureRecognizer>("tap");
    auto twice = Watch<TapGestureRecognizer>("double");
    twice->numberOfTapsRequired = 2;
    // The second lift completes both a single and a double tap, so the double has to be allowed
    // beside the other.
    twice->allowSimultaneousWithAll = true;
    auto press = Watch<LongPressGestureRecognizer>("press");
    auto scale = Watch<ScaleGestureRecognizer>("scale");

    Tap({200, 200});
    Tap({202, 200});
    EXPECT_EQ(States(), "tap:Ended tap:Ended double:Ended");
    // The first touch is seen in frame 1 and the last lift in frame 4, three frames later.
    EXPECT_NEAR(twice->elapsedSeconds, 3 / 60.0, 1e-4);

    log.clear();
    Frames(30); // longer than the time allowed between taps
    Tap({200, 200});
    // Half a second keeps these two taps from counting as a double; the wait before them separates
    // them from the earlier pair.
    Frames(30);
    Tap({200, 200});
    EXPECT_EQ(States(), "tap:Ended tap:Ended");

    log.clear();
    Tap({200, 200}, 40); // held for two thirds of a second
    // Held this long, the touch is a press only: its lift gives no tap.
    EXPECT_EQ(States(), "press:Began press:Ended");
    EXPECT_NEAR(press->elapsedSeconds, 40 / 60.0, 1e-4);

    log.clear();
    Pinch({400, 300}, 100, 60, 4); // the pinch claims the fingers: no taps at its end
    EXPECT_EQ(States(), "scale:Began scale:Executing scale:Ended");
}

TEST_F(GestureTest, AddingTwiceOrRemovingWhatIsAbsentIsHarmless) {
    auto* service = GestureService::Get();
    auto pan = std::make_shared<PanGestureRecognizer>();
    service->Remove(pan);
    service->Add(pan);
    service->Add(pan);
    // Adding the same recogniser again keeps a single entry; a null pointer, below, adds none.
    EXPECT_EQ(service->Count(), 1u);
    service->Remove(pan);
    service->Remove(pan);
    EXPECT_EQ(service->Count(), 0u);
    service->Add(nullptr);
    EXPECT_EQ(service->Count(), 0u);
}

TEST_F(GestureTest, HandlersMayRemoveRecognisersDuringTheFeed) {
    auto scale = Watch<ScaleGestureRecognizer>("scale");
    auto pan = Watch<PanGestureRecognizer>("pan");
    // Removes both the recogniser being updated and another one while the service is handing out
    // input. The test's own shared pointers keep both objects alive after the service lets go of
    // them.
    scale->StateUpdated = [&](GestureRecognizer& g) {
        log.push_back(std::string("scale:") + Name(g.state));
        GestureService::Get()->Remove(pan);
        GestureService::Get()->Remove(scale);
    };
    Pinch({400, 300}, 100, 200, 4);
    // The handler ran once: the remaining moves and the lift no longer reach the removed
    // recogniser.
    EXPECT_EQ(States(), "scale:Began");
    EXPECT_EQ(GestureService::Get()->Count(), 0u);
}

// The two-finger pull: fingers placed at `a` and `b`, moved together by `move` over three frames, lifted.
TEST_F(GestureTest, APullWithSeveralFingersNeedsThemSideBySideAndMayEndWithoutMoving) {
    // Fingers count as side by side when they are at least as far apart across as along: {80, 80}
    // passes, {0, 100} does not. A negative y moves down.
    struct Case {
        const char* what;
        int fingers;
        Vector2 apart; // the second finger from the first
        Vector2 move;
        bool stillRelease;
        const char* states;
    } cases[] = {
        {"one finger never starts it", 1, {}, {0, -60}, true, ""},
        {"side by side, pulled down", 2, {100, 0}, {0, -60}, false, "pan:Began pan:Executing pan:Ended"},
        {"side by side, pushed up", 2, {100, 0}, {0, 60}, false, "pan:Began pan:Executing pan:Ended"},
        {"one above the other", 2, {0, 100}, {0, -60}, true, ""},
        {"diagonal, as far across as along", 2, {80, 80}, {0, -60}, false, "pan:Began pan:Executing pan:Ended"},
        {"lifted without moving", 2, {100, 0}, {}, true, "pan:Began pan:Ended"},
        {"lifted without moving, not asked for", 2, {100, 0}, {}, false, ""},
        {"sideways is not a start", 2, {100, 0}, {60, 0}, true, ""},
    };
    for (auto& c : cases) {
        log.clear();
        auto pan = Watch<DirectionalPanGestureRecognizer>("pan");
        pan->minimumNumberOfTouches = 2;
        pan->directions = PanDown | PanUp;
        pan->requireAlignedTouches = true;
        // Lets fingers lifted without movement report Began and Ended at the release; otherwise
        // such a touch reports nothing.
        pan->beginsOnStillRelease = c.stillRelease;
        Vector2 a{300, 400}, b = a + c.apart;
        Input::FingerDown(0, a);
        if (c.fingers > 1)
            Input::FingerDown(1, b);
        Frame();
        for (int i = 1; i <= 3; ++i) {
            // A move of -60 goes through -20, -40 and -60: the first step passes the threshold,
            // the later ones give Executing.
            Vector2 step = c.move * (static_cast<float>(i) / 3);
            Input::FingerMove(0, a + step);
            if (c.fingers > 1)
                Input::FingerMove(1, b + step);
            Frame();
        }
        Input::FingerUp(0, a + c.move);
        if (c.fingers > 1)
            Input::FingerUp(1, b + c.move);
        Frame();
        EXPECT_EQ(States(), c.states) << c.what;
        // The distance counts from where the fingers touched, not from where the pan began: -60,
        // including the first 20 pixels.
        if (std::string(c.states).find("Executing") != std::string::npos)
            EXPECT_FLOAT_EQ(pan->distanceY, c.move.y) << c.what;
        GestureService::Get()->Remove(pan);
    }
}

TEST_F(GestureTest, ARecogniserRemovedMidGestureEndsWhenAskedTo) {
    for (bool ends : {false, true}) {
        log.clear();
        auto pan = Watch<PanGestureRecognizer>("pan");
        // Decides only whether the handler hears Ended on removal; the state returns to Possible
        // either way.
        pan->endsWhenRemoved = ends;
        Input::FingerDown(0, {300, 300});
        Frame();
        Input::FingerMove(0, {300, 260});
        Frame();
        GestureService::Get()->Remove(pan);
        EXPECT_EQ(States(), ends ? "pan:Began pan:Ended" : "pan:Began");
        EXPECT_EQ(pan->state, GestureState::Possible);
        // Lifts the finger after the removal so that the next round does not begin with it still
        // down.
        Input::FingerUp(0, {300, 260});
        Frame();
    }
}

} // namespace
