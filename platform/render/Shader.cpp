#include "render/Shader.hpp"

#include <unordered_map>

#include "runtime/RuntimeLocal.hpp"
#include "store/RuntimeValue.hpp"

namespace host {
namespace {
// The shaders found by name in the current runtime.
RuntimeValue<std::vector<std::shared_ptr<Shader>>> g_loaded;
std::vector<std::shared_ptr<Shader>>& Loaded() {
    return g_loaded.Value();
}

// The global shader values of one runtime.
struct ShaderGlobals {
    std::unordered_map<int, float> floats;
    EventToken keep;
    // Held by a hook that does nothing, so that the values live as long as the runtime.
    static void Install(Runtime& runtime, const std::shared_ptr<ShaderGlobals>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    if (name.empty())
        return nullptr;
    for (auto& shader : Loaded())
        if (shader->Name() == name)
            return shader;
    return Loaded().emplace_back(std::make_shared<Shader>(name));
}

std::vector<std::shared_ptr<Shader>> Shader::LoadedShaders() {
    return Loaded();
}

int Shader::PropertyToID(std::string_view name) {
    // FNV-1a over the name's bytes: stable across runs, so ids may be kept in statics.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Shader::SetGlobalFloat(int id, float value) {
    if (auto* globals = RuntimeLocal<ShaderGlobals>::Get())
        globals->floats[id] = value;
}

float Shader::GetGlobalFloat(int id) {
    auto* globals = RuntimeLocal<ShaderGlobals>::Get();
    if (!globals)
        return 0;
    auto it = globals->floats.find(id);
    return it == globals->floats.end() ? 0 : it->second;
}

} // namespace host
