#pragma once
#include <memory>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"

namespace host {

// A picture in the scene (outside any canvas), tinted by its colour. Nothing is drawn; it holds what it shows.
class SpriteRenderer : public Component {
public:
    // The sprite's asset path as the scene names it; code sets the sprite itself.
    AssetRef spritePath;
    Color color{};

    void Fields(FieldVisitor& v) override {
        v.Field("sprite", spritePath);
        v.Field("color", color);
    }
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace host
