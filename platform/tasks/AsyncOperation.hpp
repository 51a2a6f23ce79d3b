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

// A task that completes when the operation does: at once when it is already done; with an
// OperationFailedError when it failed or was aborted.
Task<void> ToTask(std::shared_ptr<AsyncOperation> operation);

} // namespace host
