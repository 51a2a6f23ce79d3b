/*
 * Turns one radius into a shape that stays round in the world: the larger of the object's x and y
 * scales gives the world radius, and the local test and outline divide it back by each axis's
 * scale.
 */
#include "physics2d/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(CircleCollider2D, "Host.CircleCollider2D");

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v.Field("radius", radius);
}

void CircleCollider2D::Awake() {
    bool ok = std::isfinite(radius);
    RefuseNonFinite("radius", ok);
    if (!ok)
        radius = 0;
}

Vector2 CircleCollider2D::LocalRadii() const {
    Vector3 s = GetObject().LossyScale();
    // Radius 0.5 under scale (2, 4) gives a world radius of 2, so the local radii are 1 and 0.5.
    // An axis of zero scale gives 0 instead of a division by zero.
    float sx = std::abs(s.x), sy = std::abs(s.y), world = std::abs(radius) * std::max(sx, sy);
    return {sx > 0 ? world / sx : 0, sy > 0 ? world / sy : 0};
}

Collider2D::Shape CircleCollider2D::PhysicsShape() const {
    Vector3 s = GetObject().LossyScale();
    Shape shape;
    shape.circle = true;
    shape.center = offset;
    shape.radius = std::abs(radius) * std::max(std::abs(s.x), std::abs(s.y));
    return shape;
}

size_t CircleCollider2D::ShapeKey() const {
    std::hash<float> h;
    // Scale is left out although it changes the world radius, since ReconcileCollider compares it
    // separately.
    return (h(offset.x) * 31 + h(offset.y)) * 31 + h(radius);
}

bool CircleCollider2D::ContainsLocal(Vector2 p) const {
    Vector2 r = LocalRadii();
    if (r.x <= 0 || r.y <= 0)
        return false;
    float x = p.x / r.x, y = p.y / r.y;
    return x * x + y * y <= 1;
}

std::vector<Vector2> CircleCollider2D::LocalOutline() const {
    Vector2 r = LocalRadii();
    return {{-r.x, -r.y}, {r.x, -r.y}, {r.x, r.y}, {-r.x, r.y}};
}

} // namespace host
