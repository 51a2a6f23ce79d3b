#pragma once
#include <memory>
#include <string>

#include "event/Event.hpp"
#include "tasks/Task.hpp"

namespace host {

// A platform operation (scene load, bundle load, web request...) with progress and a completion event.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }
    bool Failed() const { return !error_.empty(); }
    bool Aborted() const { return aborted_; }
    const std::string& ErrorText() const { return error_; }

    // Raised once, when the operation finishes (successfully, with an error or aborted).
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { progress_ = p; }
    void Complete();
    void Fail(std::string error);
    void Abort();

private:
    bool done_ = false;
    bool aborted_ = false;
    float progress_ = 0;
    std::string error_;
};

class OperationFailedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a task awaiting a platform operation ends when the operation fails or is aborted.
enum class OperationAwait {
    FailOnError, // the task fails with an OperationFailedError carrying the operation's error text
    UntilDone,   // the task completes without an error of its own; the caller reads the outcome
};

// The one way to await a platform operation: a task that completes when the operation does, at once when
// it is already done. Its awaiters resume from the main-thread queue, never inside the completion event.
// Throws std::invalid_argument when there is no operation.
Task<void> ToTask(std::shared_ptr<AsyncOperation> operation, OperationAwait mode = OperationAwait::FailOnError);

} // namespace host
