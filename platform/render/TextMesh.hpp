#pragma once
#include <memory>
#include <string>

#include "objects/Component.hpp"
#include "render/FontAsset.hpp"

namespace host {

// A text of the text-rendering facility shown in the world, in its font.
class TextMesh : public Component {
public:
    std::string text;
    std::shared_ptr<FontAsset> font;
    void Fields(FieldVisitor& v) override;
};

} // namespace host
