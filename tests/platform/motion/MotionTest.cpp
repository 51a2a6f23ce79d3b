/*
 * Drives the static Motion state through a Runtime and checks the readings frame by frame. A new
 * resting vector reaches Acceleration() only at the next step, so the tests step before they read
 * it. Motion is shared by the whole process, and each test relies on its new Runtime to start from
 * rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "motion/Motion.hpp"
#include "runtime/Runtime.hpp"

using host::Motion;
using host::Vector3;

namespace {

TEST(Motion, TheDeviceRestsUnderGravityUntilTiltedFromTheNextSampleOn) {
    host::Runtime rt;
    EXPECT_EQ(Motion::Acceleration(), (Vector3{0, 0, -1}));
    rt.StepFrames(3);
    EXPECT_EQ(Motion::Acceleration(), (Vector3{0, 0, -1}));
    Motion::SetResting({0, -1, 0});
    EXPECT_EQ(Motion::Acceleration(), (Vector3{0, 0, -1})) << "this frame's sample stays";
    rt.Step();
    EXPECT_EQ(Motion::Acceleration(), (Vector3{0, -1, 0}));
    Motion::SetResting({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Motion::SetResting({std::numeric_limits<float>::infinity(), 0, 0});
    rt.Step();
    EXPECT_EQ(Motion::Resting(), (Vector3{0, -1, 0})) << "values that are not finite are ignored";
}

TEST(Motion, AShakeIsASineSampledOncePerFrameForItsDuration) {
    host::Runtime rt; // 60 frames a second
    Motion::SetResting({0, 0.5f, -0.8f});
    Motion::StartShake(); // 3 g along x at 4 Hz for 0.5 s
    EXPECT_TRUE(Motion::IsShaking());
    int shakingFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        rt.Step();
        const Vector3 a = Motion::Acceleration();
        // Frame n is sampled at n / 60 seconds, so the first sample is 0 although the shake is on.
        // Frame 3 gives 3 * sin(2 * pi * 4 * 0.05), about 2.85, and frame 30 falls at 0.5 s, where
        // the shake is over.
        const double expected = frame < 30 ? 3 * std::sin(2 * std::numbers::pi * 4 * frame / 60.0) : 0;
        EXPECT_NEAR(a.x, expected, 1e-4) << "frame " << frame;
        EXPECT_FLOAT_EQ(a.y, 0.5f) << "frame " << frame;
        EXPECT_FLOAT_EQ(a.z, -0.8f) << "frame " << frame;
        shakingFrames += Motion::IsShaking();
    }
    EXPECT_EQ(shakingFrames, 30) << "half a second at 60 frames a second";
    EXPECT_FALSE(Motion::IsShaking());
}

TEST(Motion, EachRuntimeStartsAtRest) {
    {
        host::Runtime rt;
        // This runtime goes away tilted and only 5 frames into a 30-frame shake, so anything
        // carried over would show in the next one.
        Motion::SetResting({1, 0, 0});
        Motion::StartShake();
        rt.StepFrames(5);
    }
    host::Runtime rt;
    rt.Step();
    EXPECT_EQ(Motion::Acceleration(), (Vector3{0, 0, -1}));
    EXPECT_FALSE(Motion::IsShaking());
}

TEST(Motion, TheGravityVectorReadsZeroUntilAGyroscopeIsPresentAndEnabledAndLeavesShakesOut) {
    host::Runtime rt;
    Motion::SetResting({0.5f, -0.8f, 0});
    rt.Step();
    struct Case {
        bool present, enabled;
        Vector3 gravity;
    };
    // The row with both flags set comes last, so the gyroscope is still present and enabled for
    // the shake check after the loop.
    const Case cases[] = {{false, false, {}}, {false, true, {}}, {true, false, {}}, {true, true, {0.5f, -0.8f, 0}}};
    for (const auto& c : cases) {
        Motion::SetHasGyroscope(c.present);
        Motion::EnableGyroscope(c.enabled);
        EXPECT_EQ(Motion::Gravity(), c.gravity) << c.present << c.enabled;
    }
    Motion::StartShake();
    rt.StepFrames(3);
    EXPECT_EQ(Motion::Gravity(), (Vector3{0.5f, -0.8f, 0}));
}

} // namespace
