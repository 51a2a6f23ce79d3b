#include "resources/Resources.hpp"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {
namespace {
size_t g_unloadCount = 0;

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kMaterials = {{
    {"Filter-02", "Image Effects/Filter"},
    {"Image Effects Material", "Image Effects/Group"},
}};

// The packaged materials loaded in the current runtime.
struct LoadedMaterials {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<LoadedMaterials>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view name) {
    auto* loaded = RuntimeLocal<LoadedMaterials>::Get();
    if (loaded)
        if (auto it = loaded->byName.find(name); it != loaded->byName.end())
            return it->second;
    for (auto& [resource, shader] : kMaterials)
        if (resource == name) {
            auto material = std::make_shared<Material>(Shader::Find(std::string(shader)));
            material->name = std::string(resource);
            if (loaded)
                loaded->byName.emplace(std::string(resource), material);
            return material;
        }
    Log::Error("There is no material resource named '" + std::string(name) + "'.");
    return nullptr;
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
