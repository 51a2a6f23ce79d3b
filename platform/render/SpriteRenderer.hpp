#pragma once
#include <memory>
#include <string>

#include "math/Math.hpp"
#include "render/Renderer.hpp"
#include "render/Sprite.hpp"

namespace host {

// A picture in the scene (outside any canvas), named by `sprite` and tinted by its colour. Nothing is drawn;
// it holds what it shows, ranked among overlapping pictures by its renderer's sorting order.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color{};

    void Fields(FieldVisitor& v) override;
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

private:
    std::shared_ptr<const Sprite> sprite_;
};

} // namespace host
