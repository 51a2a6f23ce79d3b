/*
 * Decides whether a point lies inside a polygon by counting edge crossings, after Awake has
 * emptied any outline holding a non-finite point.
 */
#include "physics2d/PolygonCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(PolygonCollider2D, "Host.PolygonCollider2D");

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v.Field("points", points);
}

void PolygonCollider2D::Awake() {
    bool ok =
        std::all_of(points.begin(), points.end(), [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    RefuseNonFinite("points", ok);
    if (!ok)
        points.clear();
}

bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
    if (points.size() < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vector2 a = points[i], b = points[j];
        // An edge counts only when its ends lie on different sides of p.y, so b.y - a.y is never
        // zero here; horizontal edges drop out.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace host
