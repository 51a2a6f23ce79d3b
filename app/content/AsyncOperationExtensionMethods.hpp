#pragma once
#include <memory>

#include "tasks/AsyncOperation.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::Caching {

// Makes a platform operation awaitable: the task completes, without a result and without an error of
// its own, once the operation has finished (at once when it already has). Callers read the outcome from
// the operation or its request. The host's adapter in its until-done mode.
class AsyncOperationExtensionMethods {
public:
    static host::Task<void> GetAwaiter(std::shared_ptr<host::AsyncOperation> operation);
};

} // namespace Orlind::App::Caching
