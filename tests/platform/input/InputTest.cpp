/*
 * Checks how finger calls turn into touches and mouse state. The calls take effect at the next
 * Step, which also moves the touches on through their phases; an ended or canceled touch is listed
 * for one frame and gone after the following Step. The mouse state is derived from the same
 * touches.
 */
#include <gtest/gtest.h>

#include "input/Input.hpp"
#include "runtime/Runtime.hpp"

using namespace host;

namespace {
// The name table is indexed by the phase's value, so it must keep the enum's order.
std::string Phases() {
    std::string out;
    for (auto& t : Input::Touches()) {
        const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    }
    return out;
}
} // namespace

TEST(Input, FingersBecomeTouchesAtTheNextFrameAndTheMouseIsTheFirst) {
    Runtime rt;
    Input::FingerDown(1, {10, 10});
    EXPECT_EQ(Input::TouchCount(), 0);
    rt.Step();
    EXPECT_EQ(Phases(), "1:began");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));

    Input::FingerDown(0, {50, 60});
    Input::FingerMove(1, {12, 15});
    rt.Step();
    EXPECT_EQ(Phases(), "1:moved 0:began");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{2, 5}));
    EXPECT_EQ(Input::MousePosition(), (Vector2{50, 60})); // finger 0 is the mouse
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Finger 1 already held the button, so finger 0 taking over the mouse is no new press.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::FingerUp(0, {55, 60});
    Input::FingerUp(7, {0, 0});   // not down: ignored
    Input::FingerDown(1, {0, 0}); // already down: ignored
    rt.Step();
    EXPECT_EQ(Phases(), "1:stationary 0:ended");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::FingerCancel(1);
    rt.Step();
    EXPECT_EQ(Phases(), "1:canceled");
    EXPECT_FALSE(Input::GetMouseButton(0));
    rt.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, ANewRuntimeStartsWithNoTouches) {
    {
        Runtime rt;
        Input::FingerDown(0, {1, 1});
        rt.Step();
        EXPECT_EQ(Input::TouchCount(), 1);
    }
    Runtime rt;
    rt.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}
