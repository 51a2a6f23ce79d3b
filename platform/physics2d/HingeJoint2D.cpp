/*
 * Holds a hinge's settings and lists the enabled joint with the physics world, which builds the
 * Box2D joint when it next reconciles. Disabling or destroying the component removes that joint at
 * once.
 */
#include "physics2d/HingeJoint2D.hpp"

#include <cmath>

#include "objects/SceneObject.hpp"
#include "physics2d/PhysicsWorld.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(HingeJoint2D, "Host.HingeJoint2D");

void HingeJoint2D::Fields(FieldVisitor& v) {
    v.Field("anchor", anchor);
    v.Field("connectedAnchor", connectedAnchor);
    v.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
}

void HingeJoint2D::Awake() {
    auto finite = [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    // A non-finite anchor falls back to the origin, as ReconcileJoint would otherwise make no
    // joint for it.
    if (!finite(anchor))
        anchor = {};
    if (!finite(connectedAnchor))
        connectedAnchor = {};
}

void HingeJoint2D::OnEnable() {
    if (auto* w = Physics2D::World::Get())
        w->enabledJoints.emplace_back(this);
}

void HingeJoint2D::OnDisable() {
    if (auto* w = Physics2D::World::Get())
        std::erase_if(w->enabledJoints, [this](const Ref<HingeJoint2D>& j) { return !j || j.Get() == this; });
    Physics2D::Forget(*this);
}

void HingeJoint2D::OnDestroy() {
    Physics2D::Forget(*this);
}

void HingeJoint2D::SetConnectedAnchor(Vector2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    connectedAnchor = point;
    // The pin itself moves in ReconcileJoint, which compares the stored point with the pin's
    // place. With `false`, BodyFor only looks the body up, so setting an anchor does not create
    // one.
    if (auto* w = Physics2D::World::Get(); w && inWorld_)
        if (auto* r = GetComponent<Rigidbody2D>())
            if (auto* e = w->BodyFor(*r, false))
                e->body->SetAwake(true);
}

} // namespace host
