#include "render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(SpriteRenderer, "Host.SpriteRenderer");

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
}

void SpriteRenderer::Awake() {
    if (!sprite)
        return;
    auto size = [](float f) { return std::isfinite(f) && f >= 0 && f <= 1e6f; };
    if (!size(sprite->pixelSize.x) || !size(sprite->pixelSize.y) || !std::isfinite(sprite->pixelsPerUnit) ||
        sprite->pixelsPerUnit <= 0) {
        Log::Error("SpriteRenderer on '" + GetObject().Name() + "': the sprite '" + sprite->name +
                   "' needs a pixel size from 0 to 1000000 and positive pixels per unit; it is left out.");
        sprite.reset();
    }
}

Bounds SpriteRenderer::GetBounds() const {
    const SceneObject& o = GetObject();
    if (!sprite)
        return {o.Position(), {}};
    float w = sprite->pixelSize.x / sprite->pixelsPerUnit, h = sprite->pixelSize.y / sprite->pixelsPerUnit;
    // The box around the four corners as the object places them.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (float x : {-w / 2, w / 2})
        for (float y : {-h / 2, h / 2}) {
            Vector3 p = o.TransformPoint({x, y, 0});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    return Bounds::FromMinMax(lo, hi);
}

} // namespace host
