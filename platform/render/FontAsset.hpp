#pragma once
#include <memory>
#include <string>

#include "render/Material.hpp"

namespace host {

// A font of the text-rendering facility: its name, the material its text is drawn with, and the face files it
// is laid out on (file names among the app's packaged fonts; the bold and italic faces fall back to the
// regular one when empty). The facility's shaders are named with ShaderNamePrefix.
class FontAsset {
public:
    static constexpr const char* ShaderNamePrefix = "TextFont/";

    std::string name;
    std::shared_ptr<Material> material;
    std::string faceFile;
    std::string boldFaceFile;
    std::string italicFaceFile;
};

} // namespace host
