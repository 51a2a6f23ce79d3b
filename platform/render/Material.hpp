#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "math/Math.hpp"
#include "render/RenderTexture.hpp"
#include "render/Shader.hpp"

namespace host {

// A material: its shader, a main texture and a colour. Materials are shared by the renderers that show
// them, so they are held by shared pointer.
class Material {
public:
    explicit Material(std::string shaderName);
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy of another material (its shader, texture, colour and name) that is a material of its own.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    // A new material for the named shader; an empty name is refused (nullptr) with a logged error.
    static std::shared_ptr<Material> ForShader(const std::string& shaderName);

    const std::string& ShaderName() const { return shader_->Name(); }
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    // The shader is present and the graphics device can run it.
    bool IsSupported() const { return !shader_->Name().empty() && shader_->IsSupported(); }
    // A null shader is ignored.
    void SetShader(std::shared_ptr<Shader> shader);
    // Unique among the materials of one run.
    int64_t InstanceId() const { return instanceId_; }

    std::string name;
    // The main texture; a released texture reads as released through this handle, never as freed memory.
    RenderTexture mainTexture;
    Color color{1, 1, 1, 1};

private:
    std::shared_ptr<Shader> shader_;
    int64_t instanceId_;
};

} // namespace host
