#pragma once
#include <cstddef>
#include <memory>

#include "tasks/AsyncOperation.hpp"

namespace host {

// The app's packaged resources. Releasing the assets that nothing uses any more is an operation that
// completes on the next frame; the calls are counted, so that tests see how often memory was freed.
class Resources {
public:
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static size_t UnloadUnusedAssetsCount();
    static void Reset();
};

} // namespace host
