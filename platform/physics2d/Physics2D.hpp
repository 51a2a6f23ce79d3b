#pragma once
#include <cstddef>
#include <vector>

#include "math/Math.hpp"

namespace host {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;

// The 2D physics world of the current runtime, on Box2D. It steps in the frame's fixed-step phase (0.02 s of
// scaled time a step, leftover time carried to the next frame), after the components' fixed steps; the same
// inputs give the same positions. Enabled colliders take part: a collider with a rigid body on its object or
// above is that body's shape, one without follows its object. Trigger callbacks (ITriggerHandler2D) are
// delivered after each step; as in Box2D, a pair touches only when one of its bodies is dynamic. Shapes and
// places more than a million units from the origin, or not finite, are left out.
class Physics2D {
public:
    static constexpr Vector2 DefaultGravity{0, -9.81f};
    // How many colliders an overlap query returns at most.
    static constexpr size_t MaxOverlapResults = 25;

    static Vector2 Gravity();
    // Values that are not finite are ignored.
    static void SetGravity(Vector2 gravity);

    // The colliders that overlap `collider` (not itself, nor those of its own body), in the world's
    // order, at most `max` (and at most MaxOverlapResults). Transforms moved since the last step count.
    static std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, size_t max = MaxOverlapResults);
    // The colliders that contain the world point.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);

    // One step of the world of `seconds` (the fixed-step phase calls it; tests may too).
    static void Step(float seconds);

    // Called by the components when they go away.
    static void Forget(const Collider2D& collider);
    static void Forget(const Rigidbody2D& body);
    static void Forget(const HingeJoint2D& joint);

    struct World;
};

} // namespace host
