/*
 * Steps a fresh runtime three frames and expects the clock to count three.
 */
#include <gtest/gtest.h>
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
TEST(Runtime, RunsEmptyFrames) {
    host::Runtime rt;
    rt.StepFrames(3);
    EXPECT_EQ(host::Clock::FrameCount(), 3);
}
