/*
 * Drives the global 2D physics gravity from the motion sensor: Start switches the gyroscope on,
 * Update writes the vector, and OnDisable undoes the global change.
 */
#include "engine/physics/DeviceGravity.hpp"

#include "motion/Motion.hpp"
#include "physics2d/Physics2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DeviceGravity, "Wendle.Engine.DeviceGravity");

void DeviceGravity::Fields(host::FieldVisitor& v) {
    v.Field("gravityMultiplier", gravityMultiplier);
    v.Field("xAxis", xAxis);
    v.Field("yAxis", yAxis);
}

void DeviceGravity::Start() {
    host::Motion::EnableGyroscope(true);
}

void DeviceGravity::Update() {
    host::Vector2 gravity{0, gravityMultiplier};
    if (host::Motion::HasGyroscope() && host::Motion::GyroscopeEnabled()) {
        const host::Vector3 g = host::Motion::Gravity();
        // With a multiplier of -9.81, a reading of (0.5, -1) gives (4.905, -9.81) when both axes
        // are followed.
        gravity = {(xAxis ? -g.x : 0) * gravityMultiplier, (yAxis ? -g.y : 1) * gravityMultiplier};
    }
    host::Physics2D::SetGravity(gravity);
}

void DeviceGravity::OnDisable() {
    host::Physics2D::SetGravity(host::Physics2D::DefaultGravity);
}

} // namespace Wendle::Engine
