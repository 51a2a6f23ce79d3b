#pragma once
#include "physics2d/Collider2D.hpp"

namespace host {

// A closed polygon through `points` (local units, about the offset); fewer than three points contain
// nothing. The even-odd rule decides points of a polygon that crosses itself.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    bool ContainsLocal(Vector2 local) const override;
    std::vector<Vector2> LocalOutline() const override { return points; }
};

} // namespace host
