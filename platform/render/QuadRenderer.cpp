/*
 * Computes the world bounds of a unit quad by transforming its four corners and taking the
 * extremes on each axis.
 */
#include "render/QuadRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(QuadRenderer, "Host.QuadRenderer");

Bounds QuadRenderer::GetBounds() const {
    const SceneObject& o = GetObject();
    // Starting from inverted infinities lets the first corner set both ends. A quad turned 45
    // degrees about z, unscaled, gets bounds about 1.41 wide and high.
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) {
            Vector3 p = o.TransformPoint({x, y, 0});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    return Bounds::FromMinMax(lo, hi);
}

} // namespace host
