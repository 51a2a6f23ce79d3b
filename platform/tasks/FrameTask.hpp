#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "tasks/Task.hpp"

namespace host {

int64_t CurrentFrame();

// Waits inside a frame task. Every wait lasts at least until the next frame.
struct NextFrameWait {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// A coroutine owned by a component (Component::StartTask) that runs in the frame loop's frame-task step.
// It starts at once and runs up to its first wait; it stops when its owner is disabled or destroyed.
class FrameTask {
public:
    struct promise_type {
        std::function<bool()> readyWhen;
        int64_t earliestFrame = 0;
        std::exception_ptr error;

        FrameTask get_return_object() { return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrameWait);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);

        template <class T> struct TaskWait {
            Task<T> task;
            bool await_ready() const noexcept { return task.IsDone(); }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            decltype(auto) await_resume() const { return task.Result(); }
        };
        template <class T> TaskWait<T> await_transform(Task<T> task) {
            auto state = task.GetState();
            readyWhen = [state] { return state->done; };
            earliestFrame = CurrentFrame() + 1;
            return TaskWait<T>{std::move(task)};
        }
    };

    FrameTask() = default;
    explicit FrameTask(std::coroutine_handle<promise_type> h) : handle_(h) {}
    FrameTask(FrameTask&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~FrameTask() {
        if (handle_)
            handle_.destroy();
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started frame task on its owner.
struct FrameTaskId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace host
