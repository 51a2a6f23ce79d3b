/*
 * Drives tweens frame by frame on the runtime's virtual clock and checks the values they set, the
 * callbacks they run and the way they end. A test creates scene objects, starts tweens on them
 * through Tweens, steps the runtime by chosen amounts and then looks at the objects or at recorded
 * callbacks. Callbacks capture locals of the test by reference, so a tween has to be over, or
 * never stepped again, before those locals go.
 */
#include <algorithm>
#include <cmath>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"
#include "tween/TweenManager.hpp"
#include "tween/Tweens.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Image.hpp"

using namespace host;
using hosttest::HostTest;

namespace {

class TweenTest : public HostTest {
protected:
    SceneObject& Thing(const std::string& name = "Thing") { return World::Current().CreateObject(name); }
    // The values a tween gave, one entry per frame (NaN for a frame in which it gave none).
    std::vector<float> Run(int frames, double delta, const float& value) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            updates = 0;
            runtime->Step(delta);
            seen.push_back(updates ? value : std::nanf(""));
        }
        return seen;
    }
    // Set to 0 before each frame by Run and raised by a tween's OnUpdate, which tells a frame that
    // set the same value again from one that set none.
    int updates = 0;
};

// NaN is not equal to itself, so the frames without a value need their own test. A size mismatch
// ends only this helper, not the test that called it.
void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "frame " << i + 1 << " gave " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], 1e-4) << "frame " << i + 1;
    }
}

} // namespace

// Time left over when a delay or a loop ends must flow into the next part, or the length of a
// tween would depend on the frame rate.
TEST_F(TweenTest, DelaysAndLoopsOnTheVirtualClock) {
    const float _ = std::nanf("");
    struct Case {
        const char* name;
        double step, delay;
        // Counts all plays, the first included: 2 gives two passes.
        int loops;
        LoopType type;
        std::vector<float> values;
        // Frames are counted from 1, the first step after the tween was made.
        int startFrame, completeFrame;
    };
    // With steps of 0.3 and a delay of 0.5, frame 2 stands at 0.6, so 0.1 s is already played and
    // the value is 1. In the last row 1.2 s is 0.2 into the way back, which gives 8 again. The
    // closing NaN checks that nothing is set after completion.
    const Case cases[] = {
        {"delay then one play", 0.25, 0.5, 1, LoopType::Restart, {_, 0, 2.5, 5, 7.5, 10, _}, 2, 6},
        {"leftover delay carries into the play", 0.3, 0.5, 1, LoopType::Restart, {_, 1, 4, 7, 10, _}, 2, 5},
        {"two loops restarting", 0.25, 0, 2, LoopType::Restart, {2.5, 5, 7.5, 10, 2.5, 5, 7.5, 10, _}, 1, 8},
        {"yoyo comes back", 0.25, 0, 2, LoopType::Yoyo, {2.5, 5, 7.5, 10, 7.5, 5, 2.5, 0, _}, 1, 8},
        {"leftover time carries across loops", 0.4, 0, 2, LoopType::Yoyo, {4, 8, 8, 4, 0, _}, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Thing();
        float value = -1;
        int started = -1, completed = -1, completions = 0;
        // The cases share one runtime, whose frame count keeps growing.
        int64_t base = Clock::FrameCount();
        Tweens::Value(o, 0, 10, 1.0, [&](float v) { value = v; })
            .SetDelay(c.delay)
            .SetLoops(c.loops, c.type)
            .OnStart([&] { started = static_cast<int>(Clock::FrameCount() - base); })
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] {
                completed = static_cast<int>(Clock::FrameCount() - base);
                ++completions;
            });
        // A value tween with a start value takes it at once.
        EXPECT_EQ(value, 0);
        ExpectValues(Run(static_cast<int>(c.values.size()), c.step, value), c.values);
        EXPECT_EQ(started, c.startFrame);
        EXPECT_EQ(completed, c.completeFrame);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(TweenManager::RunningCount(), 0u);
    }
}

// A step of 0.5 at half scale moves the first object a quarter of the way, to 2.5, and the
// unscaled one half the way, to 5.
TEST_F(TweenTest, ScaledAndUnscaledTime) {
    auto& a = Thing("A");
    auto& b = Thing("B");
    Tweens::MoveLocal(a, {10, 0, 0}, 1.0);
    Tweens::MoveLocal(b, {10, 0, 0}, 1.0).SetUnscaledTime();
    Clock::SetTimeScale(0.5);
    runtime->Step(0.5);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 5);
    Clock::SetTimeScale(1);
}

// Kill(true) jumps to the end value and runs OnComplete, after OnStart if the tween had not
// started yet, but without another OnUpdate. Kill(false) leaves the value where it is and calls
// nothing.
TEST_F(TweenTest, KilledTweensRunOnlyTheCallbacksTheirKillAsks) {
    struct Case {
        const char* name;
        bool complete;
        int killAfterFrames; // 0: during the delay
        float value;
        std::string trace;
    };
    const Case cases[] = {
        {"kill mid-way", false, 3, 5, "start update update update"},
        {"complete mid-way", true, 3, 10, "start update update update complete"},
        {"complete during the delay", true, 0, 10, "start complete"},
        {"kill during the delay", false, 0, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Thing();
        // -1 marks a value that was never set. The getter below turns it into 0, so the tween has
        // a proper start while a kill during the delay can still be recognised.
        float value = -1;
        std::vector<std::string> trace;
        // With a delay of 0.25 it starts in frame 1 at 0, then 2.5 and 5 in frames 2 and 3.
        auto t = Tweens::To<float>(
                     o, [&] { return value < 0 ? 0.0f : value; }, [&](const float& v) { value = v; }, 10.0f, 1.0)
                     .SetDelay(c.killAfterFrames ? 0.25 : 5)
                     .OnStart([&] { trace.push_back("start"); })
                     .OnUpdate([&] { trace.push_back("update"); })
                     .OnComplete([&] { trace.push_back("complete"); });
        // The case of 0 frames still runs one, which lies well inside its delay of 5 seconds.
        for (int i = 0; i < std::max(1, c.killAfterFrames); ++i)
            runtime->Step(0.25);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        // Ten more frames show that a killed tween neither moves the value nor adds to the trace.
        runtime->StepFrames(10);
        t.Kill(true); // a second kill does nothing
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(hosttest::Joined(trace), c.trace);
    }
}

TEST_F(TweenTest, TweensEndSilentlyWithTheirTargetAndSurviveCallbackFaults) {
    auto& o = Thing();
    bool completed = false;
    Tweens::MoveLocal(o, {5, 0, 0}, 1.0).OnComplete([&] { completed = true; });
    runtime->Step(0.25);
    // The target goes after a quarter of the tween; the tween must drop out without writing to it
    // or reporting completion.
    Destroy(&o);
    runtime->StepFrames(100);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::RunningCount(), 0u);

    // A throwing callback is logged; the tween and the others go on.
    LogCapture log;
    auto& p = Thing("P");
    auto& q = Thing("Q");
    Tweens::MoveLocal(p, {1, 0, 0}, 0.5).OnUpdate([] { throw std::runtime_error("bad update"); });
    auto killer = Tweens::MoveLocal(q, {1, 0, 0}, 0.5);
    // Set in a separate statement, because the lambda refers to the variable killer, which cannot
    // be used inside its own initialiser.
    killer.OnUpdate([&] { killer.Kill(true); }); // a kill from its own callback completes once
    int qCompletions = 0;
    killer.OnComplete([&] { ++qCompletions; });
    runtime->StepSeconds(1);
    EXPECT_FLOAT_EQ(p.LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(q.LocalPosition().x, 1);
    EXPECT_EQ(qCompletions, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad update"));
}

TEST_F(TweenTest, TweensOfTransformsRectsGroupsAndColours) {
    auto& o = Thing();
    auto& rect = o.AddComponent<RectTransform>();
    auto& group = o.AddComponent<CanvasGroup>();
    auto& image = o.AddComponent<Image>();
    // A slide from an offset with a delay: the object waits at the offset, then overshoots and settles.
    Tweens::MoveLocal(o, {0, -900, 0}, {0, 0, 0}, 0.45).SetDelay(0.05).SetEase(Ease::OutBack);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, -900);
    runtime->Step(0.05);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, -900);
    runtime->Step(0.225);
    // 0.225 of 0.45 s is the middle, where OutBack gives 1.0876975, so y passes the target by
    // about 79 before it settles at 0.
    EXPECT_NEAR(o.LocalPosition().y, -900 * (1 - 1.0876975), 1e-2);
    runtime->Step(0.225);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, 0);

    Tweens::SizeDelta(rect, {300, 40}, 1.0);
    Tweens::Fade(group, 0, 1.0).SetEase(Ease::InQuad);
    Tweens::ColorTo(image, {1, 0, 0, 0.5f}, 1.0);
    Tweens::RotateLocal(o, Quaternion::Euler(0, 0, 90), 1.0);
    Tweens::ScaleTo(o, {2, 2, 2}, 1.0);
    runtime->Step(0.5);
    // Half-way from a size of 100 x 100 to 300 x 40. The fade below has done only a quarter of its
    // way, as InQuad of 0.5 is 0.25, and the colour starts from opaque white.
    EXPECT_EQ(rect.SizeDelta(), (Vector2{200, 70}));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    EXPECT_EQ(image.GetColor(), (Color{1, 0.5f, 0.5f, 0.75f}));
    EXPECT_NEAR(o.LocalEulerAngles().z, 45, 1e-3);
    runtime->Step(0.5);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_EQ(o.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(o.LocalEulerAngles().z, 90, 1e-3);
}

TEST_F(TweenTest, ARotationShakeTurnsAboutItsStartFadingAndComesBackToIt) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the dot product just above 1, where acos would return NaN, hence the minimum.
    auto angleBetween = [](Quaternion a, Quaternion b) {
        double dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2 * std::acos(std::min(dot, 1.0)) * 180 / 3.14159265358979;
    };
    auto path = [&](uint64_t seed) {
        Random::Seed(seed);
        SceneObject& o = Thing();
        // A start other than identity: a shake that ended at identity would be 30 degrees off and
        // fail.
        const Quaternion start = Quaternion::Euler(0, 0, 30);
        o.SetLocalRotation(start);
        Tweens::ShakeRotation(o, {50, 30, 10}, 0.5);
        std::vector<double> angles;
        // It first advances in the frame after the one it was made in: 32 frames of play, and one more.
        for (int i = 0; i < 34; ++i) {
            // 1/64 is exact in binary, so 32 frames make precisely the 0.5 s of the shake.
            runtime->Step(1.0 / 64);
            angles.push_back(angleBetween(o.LocalRotation(), start));
        }
        return angles;
    };
    const auto first = path(7);
    // Turned away from the start while it shakes, never by more than the strengths together allow, and the
    // turns fade: the second half stays within what the first reached.
    EXPECT_GT(*std::max_element(first.begin(), first.begin() + 16), 5.0);
    // The length of the strength vector is sqrt(2500 + 900 + 100), about 59.2 degrees, just under
    // this limit.
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 60.0);
    EXPECT_LE(*std::max_element(first.begin() + 16, first.end() - 1),
              *std::max_element(first.begin(), first.begin() + 16));
    EXPECT_NEAR(first.back(), 0.0, 0.1) << "back at the start rotation when it ends (to float precision)";
    // Each run lasts until its shake is over, so an earlier one cannot disturb the shared random
    // sequence of the next.
    EXPECT_EQ(path(7), first) << "the same seed shakes the same way";
    EXPECT_NE(path(8), first);
}
