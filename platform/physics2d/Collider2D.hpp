#pragma once
#include <vector>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Bounds.hpp"
#include "physics2d/Physics2D.hpp"

namespace host {

// A 2D collider in its object's x-y plane, moved, turned and scaled with the object. It takes part in hit
// tests only while it is enabled on an object active in the hierarchy.
class Collider2D : public Component {
public:
    // The shape's centre in the object's local space.
    Vector2 offset{};
    bool isTrigger = false;

    void Fields(FieldVisitor& v) override;

    // Whether the world point (x, y) lies inside the shape; a collider that is off, or scaled to nothing
    // on x or y, contains no point.
    bool OverlapPoint(Vector2 worldPoint) const;
    // The world box around the shape (z: the object's).
    Bounds WorldBounds() const;

    // The enabled colliders of the current runtime, in the order they were enabled.
    static std::vector<Collider2D*> AllEnabled();

    // The shape for the physics world, in the object's local space with the offset applied: a circle
    // (centre in local units, radius in world units) or a polygon outline.
    struct Shape {
        bool circle = false;
        Vector2 center{};
        float radius = 0;
        std::vector<Vector2> points;
    };
    virtual Shape PhysicsShape() const;
    // Changes whenever the shape's own fields or the offset change, so that the physics world rebuilds it.
    virtual size_t ShapeKey() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape's test and outline in its local space (before the offset).
    virtual bool ContainsLocal(Vector2 local) const = 0;
    virtual std::vector<Vector2> LocalOutline() const = 0;
    // Refuses shape values that are not finite, with a message naming the object.
    void RefuseNonFinite(const char* field, bool ok);

private:
    friend class Physics2D;
    friend struct Physics2D::World;
    bool inWorld_ = false;
};

} // namespace host
