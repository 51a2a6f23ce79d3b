#pragma once
#include <memory>
#include <string>

#include "render/Material.hpp"

namespace host {

// A font of the text-rendering facility: its name and the material its text is drawn with. The facility's
// shaders are named with ShaderNamePrefix.
class FontAsset {
public:
    static constexpr const char* ShaderNamePrefix = "TextFont/";

    std::string name;
    std::shared_ptr<Material> material;
};

} // namespace host
