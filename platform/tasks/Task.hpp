#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "log/Log.hpp"
#include "tasks/MainThread.hpp"

namespace host {

class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("A task was canceled.") {}
};

namespace detail {

struct TaskStateBase {
    bool done = false;
    mutable bool observed = false;
    std::exception_ptr error;
    struct Waiter {
        std::coroutine_handle<> handle;
        uint64_t serial; // MainThread::FrameSerial when it began to wait
    };
    std::vector<Waiter> waiters;
    std::vector<std::function<void()>> callbacks;

    ~TaskStateBase() {
        if (error && !observed) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Unobserved task exception: ") + e.what());
            } catch (...) {
                Log::Error("Unobserved task exception.");
            }
        }
    }
    void Finish() {
        done = true;
        auto w = std::move(waiters);
        auto c = std::move(callbacks);
        for (auto& waiter : w)
            MainThread::PostResume(waiter.handle, waiter.serial);
        for (auto& f : c)
            MainThread::Post(std::move(f));
    }
    void Fail(std::exception_ptr e) {
        error = e;
        Finish();
    }
};

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };
template <> struct TaskState<void> : TaskStateBase {};

} // namespace detail

// An eager asynchronous task. Several callers may await one task; awaiting a finished task does not
// suspend; a failure reaches every awaiter; a failure nobody observed is logged when the task is dropped.
template <class T = void> class Task {
public:
    using State = detail::TaskState<T>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsDone() && state_->error != nullptr; }
    bool IsSucceeded() const { return IsDone() && !state_->error; }
    std::exception_ptr Error() const {
        if (state_)
            state_->observed = true;
        return state_ ? state_->error : nullptr;
    }
    std::string ErrorMessage() const {
        auto e = Error();
        if (!e)
            return {};
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        } catch (...) {
            return "unknown error";
        }
    }
    // The result of a finished task; rethrows its failure.
    decltype(auto) Result() const {
        if (!IsDone())
            throw std::logic_error("The task has not finished.");
        state_->observed = true;
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state_->value);
    }
    // Runs `callback` from the main-thread queue once the task has finished.
    void OnCompleted(std::function<void()> callback) const {
        if (state_->done)
            MainThread::Post(std::move(callback));
        else
            state_->callbacks.push_back(std::move(callback));
    }
    const std::shared_ptr<State>& GetState() const { return state_; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back({h, MainThread::FrameSerial(h)}); }
        auto await_resume() {
            state->observed = true;
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return T(*state->value);
        }
    };
    Awaiter operator co_await() const {
        if (!state_)
            throw std::logic_error("Awaiting an empty task.");
        return Awaiter{state_};
    }

private:
    std::shared_ptr<State> state_;
};

namespace detail {
template <class T> struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    template <class U> void return_value(U&& v) {
        state->value.emplace(std::forward<U>(v));
        state->Finish();
    }
};
template <> struct PromiseBase<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() { state->Finish(); }
};
} // namespace detail

template <class T> struct Task<T>::promise_type : detail::PromiseBase<T> {
    promise_type() { MainThread::RegisterFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
    ~promise_type() { MainThread::UnregisterFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
    Task<T> get_return_object() { return Task<T>(this->state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->state->Fail(std::current_exception()); }
};

// Completes a task from outside a coroutine.
template <class T = void> class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsDone() const { return state_->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state_->done)
            return false;
        state_->value.emplace(std::move(value));
        state_->Finish();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (state_->done)
            return false;
        state_->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (state_->done)
            return false;
        state_->Fail(e);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

inline Task<void> CompletedTask() {
    TaskCompletionSource<void> s;
    s.TrySetResult();
    return s.GetTask();
}
template <class T> Task<T> FromResult(T value) {
    TaskCompletionSource<T> s;
    s.TrySetResult(std::move(value));
    return s.GetTask();
}

// Completes with the index of the first of `tasks` to finish (faulted ones count as finished).
// An empty list has no first task: the result fails with std::invalid_argument.
template <class T> Task<size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    TaskCompletionSource<size_t> source;
    if (tasks.empty()) {
        source.TrySetException(std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task.")));
        return source.GetTask();
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].IsDone()) {
            source.TrySetResult(i);
            return source.GetTask();
        }
    }
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i].OnCompleted([source, i]() mutable { source.TrySetResult(i); });
    return source.GetTask();
}

// Completes when every task has finished; fails with the first failure in list order.
template <class T> Task<void> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        if (!t.IsDone()) {
            std::vector<Task<T>> one; // a named list: g++ 12 cannot keep a braced temporary in a coroutine
            one.push_back(t);
            co_await WhenAny(one);
        }
        if (t.IsFaulted()) {
            auto error = t.Error(); // every failure counts as observed, not only the first
            if (!first)
                first = error;
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// Completes on the next frame, after a scaled or an unscaled delay. A delay of 0 still takes a frame.
Task<void> NextFrame();
Task<void> Delay(double seconds);
Task<void> DelayRealtime(double seconds);

} // namespace host
