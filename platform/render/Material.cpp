#include "render/Material.hpp"

#include "log/Log.hpp"

namespace host {

std::shared_ptr<Material> Material::ForShader(const std::string& shaderName) {
    if (shaderName.empty()) {
        Log::Error("A material needs a shader name.");
        return nullptr;
    }
    return std::make_shared<Material>(shaderName);
}

} // namespace host
