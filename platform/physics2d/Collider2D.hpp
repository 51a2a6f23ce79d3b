#pragma once
#include <vector>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Bounds.hpp"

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

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The shape's test and outline in its local space (before the offset).
    virtual bool ContainsLocal(Vector2 local) const = 0;
    virtual std::vector<Vector2> LocalOutline() const = 0;
    // Refuses shape values that are not finite, with a message naming the object.
    void RefuseNonFinite(const char* field, bool ok);
};

} // namespace host
