/*
 * Hands `direction` as an impulse to a 2D body that Awake finds on the node's own object when none
 * was assigned. Without a body Awake logs an error and Perform then does nothing, so the chain is
 * not failed.
 */
#include "engine/nodes/physics/AddForce2DAction.hpp"

#include <cmath>
#include <cstdio>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(AddForce2DAction, "Wendle.Engine.AddForce2DAction");

namespace {
// At most two decimals, none that are zero at the end ("1.5", "2", "-0.25").
std::string Short(float value) {
    // The largest float prints as 39 digits before the point, which fits with sign and decimals.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::isfinite(value) ? value : 0.0f);
    std::string text = buffer;
    // The two decimals guarantee a point, which stops this loop: "2.00" becomes "2." here and "2"
    // below, while "10.00" keeps the zero of its ten.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    return text == "-0" ? "0" : text;
}
} // namespace

void AddForce2DAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("direction", direction);
    v.Field("rigidbody2D", rigidbody2D);
}

void AddForce2DAction::Awake() {
    if (!rigidbody2D)
        rigidbody2D = GetComponent<host::Rigidbody2D>();
    if (!rigidbody2D)
        host::Log::Error("AddForce2DAction on '" + GetObject().Name() + "' needs a Rigidbody2D on its object.");
}

void AddForce2DAction::Perform() {
    if (auto* body = rigidbody2D.Get())
        body->AddImpulse(direction);
}

std::string AddForce2DAction::ToString() const {
    return "Add a force at (x: " + Short(direction.x) + ", y: " + Short(direction.y) + ")";
}

} // namespace Wendle::Engine
