#pragma once
#include <memory>

#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"
#include "ui/Graphic.hpp"

namespace host {

// A vector picture on a canvas: a sprite drawn scaled to the rect at any size, tinted by the graphic's colour.
class VectorImage : public Graphic {
public:
    // The sprite's asset path as the scene names it; code sets the sprite itself.
    AssetRef spritePath;

    void Fields(FieldVisitor& v) override;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace host
