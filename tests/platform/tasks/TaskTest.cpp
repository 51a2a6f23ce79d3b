/*
 * Covers tasks that are not tied to a component: completion sources, coroutines that await them,
 * the combinators, delays and the adapter that turns an operation into a task. Completing a source
 * does not run its awaiters; they are queued and resume when the runtime drains that queue,
 * between Update and LateUpdate of a step. Notes with the frame number in the shared trace show
 * when each body went on. Failures are traced through to the log, where one that nobody read is
 * reported once its last handle is gone.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "tasks/AsyncOperation.hpp"
#include "tasks/Task.hpp"
#include "time/Clock.hpp"

using namespace hosttest;

namespace {

void Note(const std::string& what) {
    Trace().push_back(what + "@" + std::to_string(host::Clock::FrameCount()));
}

// Parameters are taken by value so that they live in the coroutine across the await. The failure
// is caught here, so the caller's own task succeeds even when the awaited one does not.
host::Task<void> Caller(std::string name, host::Task<int> task) {
    try {
        int v = co_await task;
        Note(name + " got " + std::to_string(v));
    } catch (const std::exception& e) {
        Note(name + " caught " + e.what());
    }
}

TEST_F(HostTest, OneTaskAwaitedByTwoCallers) {
    host::TaskCompletionSource<int> source;
    // Each GetTask call gives a handle to the same completion, so one result serves both callers.
    auto a = Caller("a", source.GetTask());
    auto b = Caller("b", source.GetTask());
    runtime->Step();
    EXPECT_TRUE(Trace().empty());
    source.TrySetResult(5);
    EXPECT_TRUE(Trace().empty()) << "continuations wait for the frame loop's queue";
    EXPECT_FALSE(source.TrySetResult(6)) << "completes once";
    // The result was set after frame 1, so both callers resume in frame 2, in the order in which
    // they began to wait.
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "a got 5@2 b got 5@2");
    EXPECT_TRUE(a.IsSucceeded() && b.IsSucceeded());
    EXPECT_EQ(source.GetTask().Result(), 5);
}

TEST_F(HostTest, AFailureReachesEveryAwaiterAndCountsAsObserved) {
    host::LogCapture cap;
    {
        // The scope drops the source and both callers before the log is counted, since an unread
        // failure is reported only when its last handle goes.
        host::TaskCompletionSource<int> source;
        auto a = Caller("a", source.GetTask());
        auto b = Caller("b", source.GetTask());
        source.TrySetException(std::make_exception_ptr(std::runtime_error("down")));
        runtime->Step();
    }
    EXPECT_EQ(Joined(Trace()), "a caught down@1 b caught down@1");
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 0u) << cap.Dump();
}

// Suspends for a frame first, so the exception is raised after the caller has received the task
// and cannot come out of the call itself.
host::Task<int> FailsLater(std::string why) {
    co_await host::NextFrame();
    throw std::runtime_error(why);
}

TEST_F(HostTest, AnUnobservedFailureIsLogged) {
    host::LogCapture cap;
    FailsLater("nobody listened"); // dropped at once: the coroutine keeps it until it ends
    {
        auto kept = FailsLater("held but never read");
        runtime->Step();
        // Asking whether the task is faulted does not count as reading its failure: it is still
        // reported when the scope ends.
        EXPECT_TRUE(kept.IsFaulted());
        EXPECT_EQ(cap.Count(host::LogLevel::Error), 1u) << "the held one is not dropped yet\n" << cap.Dump();
    }
    EXPECT_TRUE(cap.Contains(host::LogLevel::Error, "Unobserved task exception: nobody listened")) << cap.Dump();
    EXPECT_TRUE(cap.Contains(host::LogLevel::Error, "Unobserved task exception: held but never read")) << cap.Dump();
    {
        auto read = FailsLater("read");
        runtime->Step();
        // Reading the message does count as observing the failure, so nothing is logged for this
        // one.
        EXPECT_EQ(read.ErrorMessage(), "read");
    }
    EXPECT_FALSE(cap.Contains("Unobserved task exception: read")) << cap.Dump();
}

TEST_F(HostTest, AwaitingAFinishedTaskDoesNotSuspend) {
    auto body = []() -> host::Task<int> {
        int v = co_await host::FromResult(3);
        Note("went on");
        co_return v + 1;
    };
    auto t = body();
    // No step has run, so the note at frame 0 shows that the body passed the await within the call
    // itself.
    EXPECT_EQ(Joined(Trace()), "went on@0");
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 4);
}

// The flag is passed by pointer so that it is read at the moment of resuming, not when the wait
// begins. It must outlive the coroutine.
host::Task<void> AwaitAndNote(host::Task<void> task, const bool* insideUpdate) {
    co_await task;
    Note(*insideUpdate ? "resumed inside an update" : "resumed");
}

TEST_F(HostTest, ContinuationResumesFromTheQueueNeverInsideAnotherCallback) {
    host::SceneBuilder b("S");
    auto& first = b.Add<Recorder>(b.Object("A"));
    b.Add<Recorder>(b.Object("B"));
    b.Build();
    runtime->Step();
    host::TaskCompletionSource<void> source;
    bool insideUpdate = false;
    auto waiting = AwaitAndNote(source.GetTask(), &insideUpdate);
    // The check for a finished source lets the hook act only once, however many frames run.
    first.onStep = [&](Recorder&, const std::string& step) {
        if (step != "Update" || source.IsDone())
            return;
        insideUpdate = true;
        Note("set");
        source.TrySetResult();
        Note("after set");
        // The flag is true only while this callback is on the stack, so a continuation run
        // directly from TrySetResult would give the other note.
        insideUpdate = false;
    };
    Trace().clear();
    runtime->Step();
    // The continuation waits until both components have had their Update, and runs before the
    // first LateUpdate of the same frame.
    EXPECT_EQ(Joined(Trace()), "A.Update set@2 after set@2 B.Update resumed@2 A.LateUpdate B.LateUpdate");
}

TEST_F(HostTest, ContinuationQueuedByAContinuationRunsInTheSameDrain) {
    host::TaskCompletionSource<void> first;
    host::TaskCompletionSource<void> second;
    // The source is copied into the coroutine, and completing the copy completes the task taken
    // from the original: copies share one state.
    auto chain = [](host::Task<void> a, host::TaskCompletionSource<void> next) -> host::Task<void> {
        co_await a;
        Note("first");
        next.TrySetResult();
    };
    auto t1 = chain(first.GetTask(), second);
    // Static, so the pointer stays valid for as long as the coroutine may hold it.
    static const bool outside = false;
    auto t2 = AwaitAndNote(second.GetTask(), &outside);
    first.TrySetResult();
    runtime->Step();
    // The second completion is queued while the queue is being drained and is still handled in
    // frame 1, not put off to the next.
    EXPECT_EQ(Joined(Trace()), "first@1 resumed@1");
}

TEST_F(HostTest, WhenAnyAndWhenAll) {
    host::TaskCompletionSource<int> slow, fast, bad;
    auto any = host::WhenAny(std::vector<host::Task<int>>{slow.GetTask(), fast.GetTask()});
    auto all = host::WhenAll(std::vector<host::Task<int>>{slow.GetTask(), fast.GetTask()});
    host::LogCapture cap;
    fast.TrySetResult(1);
    runtime->Step();
    // The fast task alone finishes WhenAny, while WhenAll still waits for the slow one.
    ASSERT_TRUE(any.IsDone());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_FALSE(all.IsDone());
    slow.TrySetResult(2);
    runtime->Step();
    EXPECT_TRUE(all.IsSucceeded());

    {
        // Declared inside the scope so that its last handles go before the errors are counted; an
        // unobserved failure would have been logged by then.
        host::TaskCompletionSource<int> worse;
        auto failing = host::WhenAll(std::vector<host::Task<int>>{bad.GetTask(), worse.GetTask()});
        bad.TrySetException(std::make_exception_ptr(std::runtime_error("first failure")));
        worse.TrySetException(std::make_exception_ptr(std::runtime_error("second failure")));
        runtime->StepFrames(3);
        ASSERT_TRUE(failing.IsFaulted());
        // Two tasks fail and one message is kept; the other failure is not logged as unobserved
        // either.
        EXPECT_EQ(failing.ErrorMessage(), "first failure");
    }
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 0u) << "every failure was observed by WhenAll\n" << cap.Dump();

    // With nothing to wait for, the result is there at once, without a step.
    auto none = host::WhenAll(std::vector<host::Task<int>>{});
    EXPECT_TRUE(none.IsSucceeded());
    // An empty list has no first task to wait for: the result fails instead of never completing.
    auto noneAny = host::WhenAny(std::vector<host::Task<int>>{});
    ASSERT_TRUE(noneAny.IsFaulted());
    EXPECT_EQ(noneAny.ErrorMessage(), "WhenAny needs at least one task.");
}

TEST_F(HostTest, NextFrameAndDelays) {
    auto body = []() -> host::Task<void> {
        co_await host::NextFrame();
        Note("next frame");
        co_await host::Delay(0);
        Note("delay 0");
        co_await host::Delay(0.05);
        Note("delay 0.05");
        // With scaled time stopped, only a delay measured in real time can end, which shows that
        // DelayRealtime does not follow the scale. The body sets the scale back itself once the
        // delay is over.
        host::Clock::SetTimeScale(0);
        co_await host::DelayRealtime(0.05);
        Note("real 0.05");
        host::Clock::SetTimeScale(1);
    };
    auto t = body();
    runtime->StepFrames(10);
    // Even a delay of 0 takes a frame. The delays of 0.05 s take three frames each, from 2 to 5
    // and from 5 to 8, so ten steps leave room to spare.
    EXPECT_EQ(Joined(Trace()), "next frame@1 delay 0@2 delay 0.05@5 real 0.05@8");
    EXPECT_TRUE(t.IsSucceeded());
}

TEST_F(HostTest, OperationAdapter) {
    auto done = std::make_shared<host::AsyncOperation>();
    done->Complete();
    EXPECT_TRUE(host::ToTask(done).IsSucceeded()) << "an operation already done completes the task at once";

    auto later = std::make_shared<host::AsyncOperation>();
    auto laterTask = host::ToTask(later);
    EXPECT_FALSE(laterTask.IsDone());
    later->Complete();
    // The task completes together with the operation, without a step; it is code awaiting the task
    // that has to wait for the queue.
    EXPECT_TRUE(laterTask.IsSucceeded());
    EXPECT_EQ(later->completed.Count(), 0u) << "the adapter unsubscribes";

    auto aborted = std::make_shared<host::AsyncOperation>();
    auto abortedTask = host::ToTask(aborted);
    aborted->Abort();
    // A second abort changes nothing: the task keeps the failure it got from the first.
    aborted->Abort();
    ASSERT_TRUE(abortedTask.IsFaulted());
    EXPECT_EQ(abortedTask.ErrorMessage(), "operation aborted");
    // Reading the result of a failed task throws, so a caller cannot mistake the failure for a
    // value.
    EXPECT_THROW(abortedTask.Result(), host::OperationFailedError);

    auto failed = std::make_shared<host::AsyncOperation>();
    failed->Fail("disk full");
    EXPECT_EQ(host::ToTask(failed).ErrorMessage(), "disk full");
}

// Both modes of the adapter: an awaiting task resumes from the main-thread queue after the completion event
// has returned, never inside it; until-done carries no error, fail-on-error carries the operation's.
TEST_F(HostTest, OperationAdapterResumesFromTheQueue) {
    for (auto mode : {host::OperationAwait::FailOnError, host::OperationAwait::UntilDone}) {
        auto op = std::make_shared<host::AsyncOperation>();
        bool resumed = false, threw = false;
        // This body captures by reference, so the closure and the locals must outlive the
        // coroutine. They do, because the step below finishes it within the same pass of the loop.
        auto body = [&]() -> host::Task<void> {
            try {
                co_await host::ToTask(op, mode);
            } catch (const host::OperationFailedError& e) {
                // Set only when the message is the one given to Fail, so the check further down
                // covers the text as well as the type.
                threw = std::string(e.what()) == "gone";
            }
            resumed = true;
        };
        auto t = body();
        op->Fail("gone");
        EXPECT_FALSE(resumed) << "resumed inside the completion event";
        runtime->Step();
        EXPECT_TRUE(resumed);
        EXPECT_EQ(threw, mode == host::OperationAwait::FailOnError);
    }
    // A null operation is refused by an exception from the call itself, not by a faulted task.
    EXPECT_THROW(host::ToTask(nullptr), std::invalid_argument);
}

TEST_F(HostTest, TaskOutlivesItsComponentAndChecksItsRef) {
    host::SceneBuilder b("S");
    host::Ref<Recorder> r = &b.Add<Recorder>(b.Object("A"));
    b.Build();
    // The Ref is copied into the coroutine and tested after the wait; a plain pointer would dangle
    // by then.
    auto body = [](host::Ref<Recorder> who) -> host::Task<void> {
        co_await host::Delay(0.05);
        Note(who ? "still there" : "gone");
    };
    auto t = body(r);
    host::Destroy(r.Get());
    runtime->StepFrames(5);
    // The lifecycle calls are all filtered out. The delay started at frame 0 and ends at frame 3,
    // when the component is already destroyed, yet the task itself still runs to its end.
    EXPECT_EQ(TraceWithout({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}), "gone@3");
    EXPECT_TRUE(t.IsSucceeded());
}

TEST_F(HostTest, ShutdownDestroysWaitingCoroutinesAndTheyNeverResumeLater) {
    host::TaskCompletionSource<int> outlives;
    auto waiting = Caller("first runtime", outlives.GetTask());
    runtime.reset(); // the waiting coroutine is destroyed with the runtime
    runtime = std::make_unique<host::Runtime>();
    host::TaskCompletionSource<int> other;
    auto fresh = Caller("second runtime", other.GetTask()); // may reuse the freed frame's memory
    // The source outlives the runtime in which its awaiter lived. Completing it now must not touch
    // the destroyed coroutine, not even when the new one occupies the same memory, and the empty
    // trace shows that neither ran.
    outlives.TrySetResult(1);
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "");
    other.TrySetResult(2);
    runtime->Step();
    // The frame count starts over with the new runtime, so its second step is frame 2.
    EXPECT_EQ(Joined(Trace()), "second runtime got 2@2");
}

} // namespace
