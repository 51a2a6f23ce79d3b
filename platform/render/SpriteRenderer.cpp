/*
 * Turns a pixel size and scale into a world box. Awake replaces unusable values first, because
 * GetBounds divides by the scale without checking it.
 */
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
    v.Field("pixelSize", pixelSize);
    v.Field("pixelsPerUnit", pixelsPerUnit);
    v.Field("color", color);
}

void SpriteRenderer::Awake() {
    auto size = [](float f) { return std::isfinite(f) && f >= 0 && f <= 1e6f; };
    // A size of zero passes, while NaN and infinity fail. One bad value resets both size and
    // scale.
    if (!size(pixelSize.x) || !size(pixelSize.y) || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) {
        Log::Error("SpriteRenderer on '" + GetObject().Name() + "': the sprite '" + sprite +
                   "' needs a pixel size from 0 to 1000000 and positive pixels per unit; it covers a point.");
        pixelSize = {};
        pixelsPerUnit = 100;
    }
}

Bounds SpriteRenderer::GetBounds() const {
    const SceneObject& o = GetObject();
    float w = pixelSize.x / pixelsPerUnit, h = pixelSize.y / pixelsPerUnit;
    // The box around the four corners as the object places them.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    // A 200 by 100 picture at 100 per unit has corners at x ±1 and y ±0.5. Turned 45 degrees about
    // z at scale 1, its box is about 2.12 on both sides.
    for (float x : {-w / 2, w / 2})
        for (float y : {-h / 2, h / 2}) {
            Vector3 p = o.TransformPoint({x, y, 0});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    return Bounds::FromMinMax(lo, hi);
}

} // namespace host
