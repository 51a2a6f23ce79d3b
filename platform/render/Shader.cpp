#include "render/Shader.hpp"

namespace host {
namespace {
std::vector<std::shared_ptr<Shader>>& Loaded() {
    static std::vector<std::shared_ptr<Shader>> shaders;
    return shaders;
}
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

void Shader::Reset() {
    Loaded().clear();
}

} // namespace host
