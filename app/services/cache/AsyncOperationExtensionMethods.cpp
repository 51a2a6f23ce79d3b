/*
 * Turns an asynchronous operation into a task: already complete if the operation is done,
 * otherwise completed by its `completed` event.
 */
#include "app/services/cache/AsyncOperationExtensionMethods.hpp"

#include <stdexcept>

namespace Orlind::App::Caching {

host::Task<void> AsyncOperationExtensionMethods::GetAwaiter(std::shared_ptr<host::AsyncOperation> operation) {
    // This is no coroutine, so the exception reaches the caller directly instead of through the
    // task.
    if (!operation)
        throw std::invalid_argument("There is no operation to await.");
    host::TaskCompletionSource<void> source;
    if (operation->IsDone()) {
        source.TrySetResult();
    } else {
        // Shared because the handler needs its own token, which exists only once Subscribe has
        // returned.
        auto token = std::make_shared<host::EventToken>();
        *token = operation->completed.Subscribe([source, token](host::AsyncOperation& op) mutable {
            source.TrySetResult();
            op.completed.Unsubscribe(*token);
        });
    }
    return source.GetTask();
}

} // namespace Orlind::App::Caching
