#include <gtest/gtest.h>

#include "runtime/Runtime.hpp"

namespace {

struct EndCase {
    const char* title;
    int64_t maxFrames;
    double maxSeconds;
    bool quitInFirstFrame;
};

// At one frame an hour, a wait after the last frame would hold each run for an hour; none may wait.
TEST(WallClockRun, EndsWithItsLastFrame) {
    for (const EndCase& c : {EndCase{"a frame limit", 1, -1, false}, EndCase{"a time limit", -1, 1, false},
                             EndCase{"a quit request", -1, -1, true}}) {
        host::Runtime runtime;
        int frames = 0;
        auto token = runtime.AddHook(host::FramePhase::Update, [&] {
            ++frames;
            if (c.quitInFirstFrame)
                runtime.Quit();
        });
        EXPECT_EQ(runtime.RunWallClock(c.maxFrames, c.maxSeconds, 1.0 / 3600), 1) << c.title;
        EXPECT_EQ(frames, 1) << c.title;
        runtime.RemoveHook(host::FramePhase::Update, token);
    }
}

} // namespace
