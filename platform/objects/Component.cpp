/*
 * Implements a component's naming, its enabling and its frame tasks, which are coroutines the
 * component owns. StartTask takes over the handle and runs the first step at once; ResumeTasks
 * later continues the tasks whose wait is over. The await_transform functions at the end record
 * each wait in the promise as an earliest frame and an optional condition, which ResumeTasks
 * reads. Tasks can start or stop tasks while they run, so loops that may change the list walk a
 * copy, and destroying a running task is put off until its step returns.
 */
#include "objects/Component.hpp"

#include "log/Log.hpp"
#include "objects/ComponentTypes.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "time/Clock.hpp"

namespace host {

Component::~Component() {
    // UINT32_MAX means the component holds no slot. The world is checked too, since a component
    // can outlive it.
    if ((listSlot_ != UINT32_MAX || pendingSlot_ != UINT32_MAX) && World::Exists())
        World::Current().running_.Forget(*this);
    // Only a suspended coroutine may be destroyed, so one in the middle of a step is left alone.
    for (auto& t : tasks_)
        if (t->handle && !t->running)
            t->handle.destroy();
}

const std::string& Component::Name() const {
    return owner_->Name();
}
std::string Component::DebugName() const {
    return TypeName() + " on '" + (owner_ ? owner_->Name() : "") + "'";
}
std::string Component::TypeName() const {
    return ComponentTypes::NameOf(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the lifecycle call, so that code reached from it already sees the new value.
    enabled_ = enabled;
    if (enabled)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

FrameTaskId Component::StartTask(FrameTask task) {
    // Release hands the handle over to this function, so each way out must either destroy it or
    // keep it in an entry.
    auto handle = task.Release();
    if (!handle)
        return {};
    if (!IsAlive() || destroying_) {
        handle.destroy();
        return {};
    }
    if (owner_ && !owner_->ActiveInHierarchy() && !KeepsTasksWhenDisabled()) {
        // A task on an inactive object would never be resumed: refuse it with an error, not a silent wait.
        Log::Error("A frame task of " + DebugName() + " couldn't be started because the object '" + owner_->Name() +
                   "' is inactive.");
        handle.destroy();
        return {};
    }
    auto entry = std::make_shared<TaskEntry>();
    entry->id = ++nextTaskId_;
    entry->handle = handle;
    // Listed before its first step runs, so that StopAllTasks called from inside that step finds
    // the task.
    tasks_.push_back(entry);
    if (World::Exists())
        World::Current().RegisterTaskOwner(*this);
    // The first step runs inside this call. A short task may be finished and removed by the time
    // its id is returned, and StopTask then finds nothing to stop.
    ResumeEntry(entry);
    return FrameTaskId{entry->id};
}

void Component::ResumeEntry(const std::shared_ptr<TaskEntry>& entry) {
    if (entry->stopped || !entry->handle)
        return;
    // While this is set, DestroyEntry only marks the entry as stopped. A task that stops itself
    // thus keeps its coroutine frame until the step returns, and the check at the end of this
    // method frees it.
    entry->running = true;
    try {
        entry->handle.resume();
    } catch (const std::exception& e) {
        Log::Exception(e, DebugName());
    }
    entry->running = false;
    auto& promise = entry->handle.promise();
    // An error stored in the promise is rethrown just to log it by type; it does not reach the
    // caller.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Exception(e, DebugName());
        } catch (...) {
            Log::ExceptionText(DebugName() + ": unknown exception in a frame task");
        }
        promise.error = nullptr;
    }
    if (entry->stopped || entry->handle.done())
        DestroyEntry(*entry);
}

void Component::DestroyEntry(TaskEntry& entry) {
    // Marked before the running check, because ResumeEntry relies on this mark to finish the job.
    entry.stopped = true;
    if (entry.running || !entry.handle)
        return; // destroyed by ResumeEntry once the running step returns
    auto h = entry.handle;
    // Emptied before destroy(), which runs the destructors of the coroutine's locals. If one of
    // them stops this task again, it finds no handle and returns, so the frame is not destroyed
    // twice.
    entry.handle = {};
    h.destroy();
    // This drops the list's reference to the entry, so callers must hold a shared pointer of their
    // own, as the snapshots do.
    std::erase_if(tasks_, [&](const std::shared_ptr<TaskEntry>& e) { return e.get() == &entry; });
}

void Component::ResumeTasks(int64_t frame) {
    // A task started during this pass is not in the copy, so it is not resumed twice in one pass.
    // One stopped during it is still in the copy and is skipped by its mark. Whether the component
    // may run tasks is checked again for each entry, as an earlier task can disable it.
    auto snapshot = tasks_;
    for (auto& entry : snapshot) {
        if (entry->stopped || !entry->handle)
            continue;
        // Disabling stops the tasks; one started since (on an active object) runs like any other.
        if (!KeepsTasksWhenDisabled() && (destroying_ || !owner_->ActiveInHierarchy()))
            return;
        auto& p = entry->handle.promise();
        // A wait begun in frame 10 sets the earliest frame to 11, so a task is not resumed again
        // in the frame where it began waiting.
        if (frame < p.earliestFrame)
            continue;
        bool ready = true;
        if (p.readyWhen) {
            try {
                ready = p.readyWhen();
            } catch (const std::exception& e) {
                Log::Exception(e, DebugName());
                // A condition that throws ends its task, which would otherwise throw again on
                // later passes.
                DestroyEntry(*entry);
                continue;
            }
        }
        if (ready)
            ResumeEntry(entry);
    }
}

void Component::StopTask(FrameTaskId id) {
    // DestroyEntry erases from tasks_, which would invalidate a loop running over the list itself.
    auto snapshot = tasks_;
    for (auto& e : snapshot)
        if (e->id == id.id)
            DestroyEntry(*e);
}

void Component::StopAllTasks() {
    auto snapshot = tasks_;
    for (auto& e : snapshot)
        DestroyEntry(*e);
}

size_t Component::RunningTaskCount() const {
    size_t n = 0;
    // A task stopped during its own step stays listed until the step returns, but no longer
    // counts.
    for (auto& e : tasks_)
        n += !e->stopped;
    return n;
}

// Frame-task waits.
std::suspend_always FrameTask::promise_type::await_transform(NextFrameWait) {
    // Clears the condition of an earlier wait, which would otherwise still hold the task back.
    readyWhen = nullptr;
    earliestFrame = Clock::FrameCount() + 1;
    return {};
}
std::suspend_always FrameTask::promise_type::await_transform(WaitSeconds w) {
    // The deadline is fixed when the wait begins: 0.5 seconds awaited at time 2 ends at 2.5, less
    // a tiny margin for rounding. Even a wait of 0 seconds lasts until the next frame.
    double until = Clock::Time() + w.seconds;
    readyWhen = [until] { return Clock::Time() >= until - 1e-9; };
    earliestFrame = Clock::FrameCount() + 1;
    return {};
}
std::suspend_always FrameTask::promise_type::await_transform(WaitRealSeconds w) {
    // Same scheme as WaitSeconds, but measured on the real-time clock.
    double until = Clock::RealtimeSinceStartup() + w.seconds;
    readyWhen = [until] { return Clock::RealtimeSinceStartup() >= until - 1e-9; };
    earliestFrame = Clock::FrameCount() + 1;
    return {};
}
std::suspend_always FrameTask::promise_type::await_transform(WaitUntil w) {
    // The condition is first asked in the next frame, even if it already holds now. An empty one
    // counts as met.
    readyWhen = std::move(w.condition);
    earliestFrame = Clock::FrameCount() + 1;
    return {};
}

} // namespace host
