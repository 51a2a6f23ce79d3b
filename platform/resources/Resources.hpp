#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "render/Material.hpp"
#include "tasks/AsyncOperation.hpp"

namespace host {

// The app's packaged resources. Releasing the assets that nothing uses any more is an operation that
// completes on the next frame; the calls are counted, so that tests see how often memory was freed.
class Resources {
public:
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static size_t UnloadUnusedAssetsCount();
    static void Reset();

    // The app's packaged material of that name, one shared instance per runtime (callers that change it
    // copy it first); none, with a logged error, for a name the app does not package. The packaged
    // materials: "Filter-02" (the image-effect shader "Image Effects/Filter") and "Image Effects Material"
    // ("Image Effects/Group").
    static std::shared_ptr<Material> LoadMaterial(std::string_view name);
};

} // namespace host
