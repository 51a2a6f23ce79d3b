/*
 * Hands the operation, with its shared ownership, to the host's task adapter in until-done mode.
 */
#include "app/content/AsyncOperationExtensionMethods.hpp"

namespace Orlind::App::Caching {

host::Task<void> AsyncOperationExtensionMethods::GetAwaiter(std::shared_ptr<host::AsyncOperation> operation) {
    return host::ToTask(std::move(operation), host::OperationAwait::UntilDone);
}

} // namespace Orlind::App::Caching
