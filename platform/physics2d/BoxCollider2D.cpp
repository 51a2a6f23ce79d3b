/*
 * Supplies Collider2D with a rectangle's point test, outline and change key; the sign of `size`
 * drops out of the geometry, so -2 by 1 covers the same area as 2 by 1.
 */
#include "physics2d/BoxCollider2D.hpp"

#include <cmath>
#include <functional>

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(BoxCollider2D, "Host.BoxCollider2D");

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v.Field("size", size);
}

void BoxCollider2D::Awake() {
    bool ok = std::isfinite(size.x) && std::isfinite(size.y);
    RefuseNonFinite("size", ok);
    if (!ok)
        size = {0, 0};
}

size_t BoxCollider2D::ShapeKey() const {
    std::hash<float> h;
    return ((h(offset.x) * 31 + h(offset.y)) * 31 + h(size.x)) * 31 + h(size.y);
}

bool BoxCollider2D::ContainsLocal(Vector2 p) const {
    // Edges count as inside: a width of 2 takes x from -1 to 1. A zero width or height contains no
    // point.
    return size.x != 0 && size.y != 0 && std::abs(p.x) <= std::abs(size.x) / 2 && std::abs(p.y) <= std::abs(size.y) / 2;
}

std::vector<Vector2> BoxCollider2D::LocalOutline() const {
    float x = std::abs(size.x) / 2, y = std::abs(size.y) / 2;
    return {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
}

} // namespace host
