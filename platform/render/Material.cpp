/*
 * Creates materials that hold a shared shader and an instance id of their own.
 */
#include "render/Material.hpp"

#include <atomic>

#include "log/Log.hpp"

namespace host {
namespace {
int64_t NextInstanceId() {
    static std::atomic<int64_t> next{1};
    return next++;
}
} // namespace

Material::Material(std::string shaderName) : Material(std::make_shared<Shader>(std::move(shaderName))) {}

// A null shader becomes one with an empty name, so shader_ is never null and the accessors can
// dereference it unchecked.
Material::Material(std::shared_ptr<Shader> shader)
    : shader_(shader ? std::move(shader) : std::make_shared<Shader>("")), instanceId_(NextInstanceId()) {}

// The copy shares the shader and the texture handle but draws a new id.
Material::Material(const Material& other)
    : name(other.name), mainTexture(other.mainTexture), color(other.color), shader_(other.shader_),
      instanceId_(NextInstanceId()) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (shader)
        shader_ = std::move(shader);
}

std::shared_ptr<Material> Material::ForShader(const std::string& shaderName) {
    if (shaderName.empty()) {
        Log::Error("A material needs a shader name.");
        return nullptr;
    }
    // Goes through Shader::Find, whereas the constructor taking a name makes a new Shader itself.
    return std::make_shared<Material>(Shader::Find(shaderName));
}

} // namespace host
