#pragma once
#include <memory>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"

namespace host {

// A sprite drawn in the world (not on a canvas), tinted by its colour. Nothing is drawn; it keeps its state.
class SpriteRenderer : public Component {
public:
    AssetRef spritePath;
    Color color{1, 1, 1, 1};

    void Fields(FieldVisitor& v) override;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace host
