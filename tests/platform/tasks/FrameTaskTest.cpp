/*
 * Checks coroutine tasks that belong to a component and advance with the frame loop. A task's body
 * runs at once up to its first wait, then resumes on later frames until it ends, throws, is
 * stopped, or its owner is disabled or destroyed. The bodies write notes with the frame number
 * into the trace that also receives the components' lifecycle calls, so most expectations filter
 * those calls out. The fixture has used up one frame before a test begins, which is why the first
 * notes carry frame 1.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "tasks/FrameTask.hpp"
#include "time/Clock.hpp"

using namespace hosttest;

namespace {

void Note(const std::string& what) {
    Trace().push_back(what + "@" + std::to_string(host::Clock::FrameCount()));
}

// Goes through every kind of scaled or conditional wait in turn. The flag is read through the
// pointer whenever the condition is tested, so it has to outlive the task.
host::FrameTask Waits(bool* go) {
    Note("start");
    co_await host::NextFrameWait{};
    Note("next frame");
    co_await host::WaitSeconds{0};
    Note("zero seconds");
    co_await host::WaitSeconds{0.05};
    Note("0.05 s");
    co_await host::WaitUntil{[go] { return *go; }};
    Note("condition");
}

// Has no end of its own and runs until something stops it. The name is taken by value because the
// coroutine keeps its parameters across waits, while a reference to a temporary argument would
// dangle after the first one.
host::FrameTask Ticks(std::string name) {
    for (;;) {
        Note(name);
        co_await host::NextFrameWait{};
    }
}

class FrameTasks : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host::SceneBuilder b("S");
        auto& parent = b.Object("Parent");
        // The owner sits below a parent so that a test can deactivate it from above; the other
        // component is outside that branch and goes on running.
        owner = &b.Add<Recorder>(b.Object("Owner", &parent));
        other = &b.Add<Recorder>(b.Object("Other"));
        b.Build();
        // One frame gets Awake, OnEnable and Start out of the way before the trace is cleared.
        runtime->Step();
        Trace().clear();
    }
    // Refs rather than pointers, because some tests destroy the component and then ask whether it
    // still exists.
    host::Ref<Recorder> owner;
    host::Ref<Recorder> other;
};

TEST_F(FrameTasks, StartAtOnceAndEveryWaitTakesAtLeastOneFrame) {
    bool go = false;
    owner->StartTask(Waits(&go));
    EXPECT_EQ(Joined(Trace()), "start@1") << "runs up to its first wait at once";
    runtime->StepFrames(6);
    // Six steps lead to frame 7 with the flag still false, so the wait ends at frame 8, the first
    // one after the change. The wait of 0.05 s spans frames 3 to 6: three frames cover it and two
    // do not.
    go = true;
    runtime->StepFrames(2);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "start@1 next frame@2 zero seconds@3 0.05 s@6 condition@8");
    EXPECT_EQ(owner->RunningTaskCount(), 0u);
}

TEST_F(FrameTasks, RealTimeWaitsIgnoreTheTimeScale) {
    auto body = []() -> host::FrameTask {
        co_await host::WaitRealSeconds{0.05};
        Note("real");
    };
    auto scaled = []() -> host::FrameTask {
        co_await host::WaitSeconds{0.01};
        Note("scaled");
    };
    // Scaled time stands still from before either task starts. The real wait still ends three
    // frames on, at frame 4, while the scaled one is held through frame 11 and ends at 12, when
    // time runs again.
    host::Clock::SetTimeScale(0);
    owner->StartTask(body());
    owner->StartTask(scaled());
    runtime->StepFrames(10);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "real@4");
    host::Clock::SetTimeScale(1);
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "real@4 scaled@12");
}

struct StopCase {
    // Printed with a failed check to tell which case it was.
    const char* how;
    std::function<void(Recorder&)> stop;
};

TEST_F(FrameTasks, StopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    const StopCase cases[] = {
        {"disabled", [](Recorder& r) { r.SetEnabled(false); }},
        {"object deactivated", [](Recorder& r) { r.GetObject().SetActive(false); }},
        {"parent deactivated", [](Recorder& r) { r.GetObject().Parent()->SetActive(false); }},
        {"component destroyed", [](Recorder& r) { host::Destroy(&r); }},
        {"object destroyed", [](Recorder& r) { host::Destroy(&r.GetObject()); }},
        {"StopAllTasks", [](Recorder& r) { r.StopAllTasks(); }},
    };
    for (auto& c : cases) {
        // The framework calls these once per test; calling them here gives each case new objects
        // and a frame count that starts over, so that all cases share the same expected strings.
        TearDown();
        SetUp();
        owner->StartTask(Ticks("owner"));
        other->StartTask(Ticks("other"));
        runtime->Step();
        // Stopped from another component's per-frame step, before this frame's tasks run.
        auto stop = c.stop;
        // The hook fires on each later frame too. Once the component is destroyed the Ref is
        // false, which keeps the stop action from reaching a dead object.
        host::Ref<Recorder> target = owner;
        other->onStep = [stop, target](Recorder&, const std::string& step) {
            if (step == "Update" && target)
                stop(*target);
        };
        // The stop comes in the Update of frame 3, so "owner" is last noted at frame 2 while
        // "other" goes on through 4.
        runtime->StepFrames(2);
        EXPECT_EQ(TraceWithout({"Update", "LateUpdate", "OnDisable", "OnDestroy"}),
                  "owner@1 other@1 owner@2 other@2 other@3 other@4")
            << c.how;
        // Skipped for the two cases that destroyed the component.
        if (owner) {
            EXPECT_EQ(owner->RunningTaskCount(), 0u) << c.how;
            // The hook has to go first, or the next Update would stop the owner again and hide a
            // restarted task.
            other->onStep = nullptr;
            // All three ways of disabling are undone whatever the case was, so the owner is
            // certain to be active for the step that follows.
            owner->SetEnabled(true);
            owner->GetObject().Parent()->SetActive(true);
            owner->GetObject().SetActive(true);
            runtime->Step();
            EXPECT_EQ(TraceWithout({"Update", "LateUpdate", "OnDisable", "OnDestroy", "OnEnable"}),
                      "owner@1 other@1 owner@2 other@2 other@3 other@4 other@5")
                << c.how << ": enabling again does not restart it";
        }
    }
}

TEST_F(FrameTasks, StopOneTaskById) {
    auto first = owner->StartTask(Ticks("first"));
    owner->StartTask(Ticks("second"));
    // The task was started before it was stopped, so its first note is already in the trace; only
    // the second ticks again at frame 2.
    owner->StopTask(first);
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "first@1 second@1 second@2");
    EXPECT_EQ(owner->RunningTaskCount(), 1u);
}

TEST_F(FrameTasks, TaskThatDisablesItsOwnerEndsAfterThatStep) {
    auto body = [](Recorder* r) -> host::FrameTask {
        co_await host::NextFrameWait{};
        Note("a");
        // Disabling the owner from within its own task does not cut the running step short: "b" is
        // still noted, and the task ends at the next wait.
        r->SetEnabled(false);
        Note("b");
        co_await host::NextFrameWait{};
        Note("never");
    };
    owner->StartTask(body(owner.Get()));
    runtime->StepFrames(3);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate", "OnDisable"}), "a@2 b@2");
}

TEST_F(FrameTasks, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    owner->GetObject().SetActive(false);
    host::LogCapture cap;
    auto id = owner->StartTask(Ticks("owner"));
    // A refused start returns an id that tests as false.
    EXPECT_FALSE(id);
    EXPECT_EQ(TraceWithout({"OnDisable"}), "") << "the body does not run";
    EXPECT_TRUE(cap.Contains(host::LogLevel::Error,
                             "A frame task of Test.Recorder on 'Owner' couldn't be started because the object "
                             "'Owner' is inactive."))
        << cap.Dump();
}

TEST_F(FrameTasks, AwaitsATaskAndReceivesItsResultOrFailure) {
    host::TaskCompletionSource<int> value;
    host::TaskCompletionSource<int> failing;
    // The tasks are taken by value, so the coroutine keeps its own handles to them across the
    // waits.
    auto body = [](host::Task<int> ok, host::Task<int> bad) -> host::FrameTask {
        int v = co_await ok;
        Note("value " + std::to_string(v));
        try {
            co_await bad;
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
        co_await bad; // uncaught this time: logged with the owner's name
        Note("never");
    };
    host::LogCapture cap;
    owner->StartTask(body(value.GetTask(), failing.GetTask()));
    runtime->Step();
    // Both results are set after frame 2 and picked up in frame 3. The second task has already
    // failed when it is awaited, so that await costs no further frame and both notes carry 3.
    value.TrySetResult(42);
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("no luck")));
    runtime->StepFrames(2);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "value 42@3 caught no luck@3");
    EXPECT_TRUE(cap.Contains(host::LogLevel::Exception, "Test.Recorder on 'Owner': no luck")) << cap.Dump();
    EXPECT_EQ(owner->RunningTaskCount(), 0u);
}

TEST_F(FrameTasks, ExceptionInATaskIsLoggedAndOtherTasksGoOn) {
    auto failing = []() -> host::FrameTask {
        co_await host::NextFrameWait{};
        throw std::runtime_error("task broke");
    };
    host::LogCapture cap;
    owner->StartTask(failing());
    other->StartTask(Ticks("other"));
    // The failing task throws in frame 2, yet the other component's task ticks in that frame and
    // the next.
    runtime->StepFrames(2);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "other@1 other@2 other@3");
    EXPECT_TRUE(cap.Contains(host::LogLevel::Exception, "Test.Recorder on 'Owner': task broke")) << cap.Dump();
}

TEST_F(FrameTasks, TaskStartedInALateStepResumesOnTheNextFrame) {
    // The count check starts the task just once, in the LateUpdate of frame 2. Its first note
    // comes at once; a resume within the same frame would show as a second "late@2".
    other->onStep = [this](Recorder&, const std::string& step) {
        if (step == "LateUpdate" && owner->RunningTaskCount() == 0)
            owner->StartTask(Ticks("late"));
    };
    runtime->StepFrames(2);
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "late@2 late@3");
}

} // namespace
