#pragma once
#include <memory>
#include <string>

#include "math/Math.hpp"
#include "render/RenderTexture.hpp"

namespace host {

// A material: the name of its shader, a main texture and a colour. Materials are shared by the renderers
// that show them, so they are held by shared pointer.
class Material {
public:
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}
    // A new material for the named shader; an empty name is refused (nullptr) with a logged error.
    static std::shared_ptr<Material> ForShader(const std::string& shaderName);

    const std::string& ShaderName() const { return shaderName_; }
    // The main texture; a released texture reads as released through this handle, never as freed memory.
    RenderTexture mainTexture;
    Color color{1, 1, 1, 1};

private:
    std::string shaderName_;
};

} // namespace host
