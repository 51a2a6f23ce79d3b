#include "resources/Resources.hpp"

#include "runtime/Runtime.hpp"

namespace host {
namespace {
size_t g_unloadCount = 0;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    ++g_unloadCount;
    auto operation = std::make_shared<AsyncOperation>();
    TaskCompletionSource<void> nextFrame;
    Runtime::Current().AddTimer(0, false, nextFrame);
    nextFrame.GetTask().OnCompleted([operation] { operation->Complete(); });
    return operation;
}

size_t Resources::UnloadUnusedAssetsCount() {
    return g_unloadCount;
}

void Resources::Reset() {
    g_unloadCount = 0;
}

} // namespace host
