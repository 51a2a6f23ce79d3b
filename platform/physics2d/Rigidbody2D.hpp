#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "physics2d/Physics2D.hpp"
#include "registry/EnumNames.hpp"

namespace host {

// A 2D body moved by the physics world: its colliders (on its object and below) are its shape, and its
// object's transform and the body follow each other: a transform moved by anything else puts the body
// there before the next step, and each step writes the body's place and turn (about z) back. Dynamic bodies
// fall and collide, kinematic ones move only by velocity or their transform, static ones stay.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    void Fields(FieldVisitor& v) override;

    // Puts the body to sleep (it stops until something wakes it) or wakes it.
    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    // An instantaneous change of momentum at the centre of mass (units: mass x distance per second).
    void AddImpulse(Vector2 impulse);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend struct Physics2D::World;
    bool inWorld_ = false;
};

} // namespace host

HOST_ENUM_NAMES(host::Rigidbody2D::BodyType, {host::Rigidbody2D::BodyType::Dynamic, "Dynamic"},
                {host::Rigidbody2D::BodyType::Kinematic, "Kinematic"}, {host::Rigidbody2D::BodyType::Static, "Static"});
