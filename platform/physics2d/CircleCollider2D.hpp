#pragma once
#include "physics2d/Collider2D.hpp"

namespace host {

// A circle of `radius` about the offset; under an uneven scale it keeps the larger of the x and y scales,
// as the platform does.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void Fields(FieldVisitor& v) override;
    Shape PhysicsShape() const override;
    size_t ShapeKey() const override;

protected:
    void Awake() override;
    bool ContainsLocal(Vector2 local) const override;
    std::vector<Vector2> LocalOutline() const override;

private:
    // The radius in local units once the uneven scale is evened out.
    Vector2 LocalRadii() const;
};

} // namespace host
