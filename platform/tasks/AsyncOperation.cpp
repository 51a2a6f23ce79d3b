/*
 * Ends an operation at most once and mirrors that ending in a task: Fail and Abort store their
 * error text and then go through Complete, so subscribers to the event already read the final
 * outcome.
 */
#include "tasks/AsyncOperation.hpp"

#include <stdexcept>

namespace host {

void AsyncOperation::Complete() {
    if (done_)
        return;
    done_ = true;
    completed.Raise(*this);
}
void AsyncOperation::Fail(std::string error) {
    if (done_)
        return;
    // Failed() tests for a non-empty text, so an empty one is replaced, or the failure would read
    // as success.
    error_ = error.empty() ? "operation failed" : std::move(error);
    Complete();
}
void AsyncOperation::Abort() {
    if (done_)
        return;
    aborted_ = true;
    error_ = "operation aborted";
    Complete();
}

Task<void> ToTask(std::shared_ptr<AsyncOperation> operation, OperationAwait mode) {
    if (!operation)
        throw std::invalid_argument("There is no operation to await.");
    TaskCompletionSource<void> source;
    auto finish = [source, mode](const AsyncOperation& op) mutable {
        if (op.Failed() && mode == OperationAwait::FailOnError)
            source.TrySetException(std::make_exception_ptr(OperationFailedError(op.ErrorText())));
        else
            source.TrySetResult();
    };
    if (operation->IsDone()) {
        finish(*operation);
    } else {
        // The handler is built before Subscribe returns its token, so both sides share a slot that
        // is filled afterwards.
        auto token = std::make_shared<EventToken>();
        *token = operation->completed.Subscribe([finish, token](AsyncOperation& op) mutable {
            finish(op);
            op.completed.Unsubscribe(*token);
        });
    }
    return source.GetTask();
}

} // namespace host
