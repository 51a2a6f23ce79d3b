#pragma once
#include <memory>
#include <string>

#include "render/Renderer.hpp"
#include "render/Sprite.hpp"

namespace host {

// Draws the picture named by `sprite`, tinted by a colour. Its box is the picture's size in world units
// (`pixelSize` over `pixelsPerUnit`) under the object's placement; without a size it covers a point at the
// object.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Vector2 pixelSize{};
    float pixelsPerUnit = 100;
    Color color{1, 1, 1, 1};

    void Fields(FieldVisitor& v) override;
    Bounds GetBounds() const override;
    // The picture itself, where code sets one.
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> picture) { sprite_ = std::move(picture); }

protected:
    void Awake() override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace host
