#pragma once
#include <optional>

#include "render/Renderer.hpp"
#include "render/Sprite.hpp"

namespace host {

// Draws a sprite on its object, tinted by a colour: its box is the sprite's size in world units (pixels over
// pixels per unit) under the object's placement. Without a sprite it covers a point at the object.
class SpriteRenderer : public Renderer {
public:
    std::optional<Sprite> sprite;
    Color color{1, 1, 1, 1};

    void Fields(FieldVisitor& v) override;
    Bounds GetBounds() const override;

protected:
    void Awake() override;
};

} // namespace host
