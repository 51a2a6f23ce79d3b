#include <gtest/gtest.h>

#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"

namespace {

// A wait of a few seconds on a tiny step asks for more frames than an int holds: it still steps frame after
// frame (here until the run quits), never wraps round into no wait at all.
TEST(VirtualClock, AWaitOfMoreFramesThanAnIntHoldsStillSteps) {
    host::RuntimeOptions options;
    options.frameDelta = 1e-9;
    host::Runtime runtime(options);
    int frames = 0;
    host::EventToken hook = runtime.AddHook(host::FramePhase::Update, [&] {
        if (++frames == 100)
            runtime.Quit();
    });
    runtime.StepSeconds(3);
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(host::Clock::FrameCount(), 100);
    runtime.RemoveHook(host::FramePhase::Update, hook);
}

} // namespace
