/*
 * Checks a rigid body's settings and passes its calls on to the matching body in the physics
 * world. OnEnable puts the component on the world's list; OnDisable takes it off and, like
 * OnDestroy, makes the world forget it. The other calls reach the body through EntryOf; without a
 * runtime there is no world, so they do nothing and the queries return false or zero.
 */
#include "physics2d/Rigidbody2D.hpp"

#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/PhysicsWorld.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Rigidbody2D, "Host.Rigidbody2D");

namespace {
// Passing true asks for a missing body to be made, so even a query such as IsAwake can add one.
Physics2D::World::BodyEntry* EntryOf(const Rigidbody2D& r) {
    auto* w = Physics2D::World::Get();
    return w ? w->BodyFor(r, true) : nullptr;
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void Rigidbody2D::Fields(FieldVisitor& v) {
    v.Field("bodyType", bodyType);
    v.Field("mass", mass);
    v.Field("gravityScale", gravityScale);
    v.Field("linearDrag", linearDrag);
    v.Field("angularDrag", angularDrag);
    v.Field("freezeRotation", freezeRotation);
}

void Rigidbody2D::Awake() {
    // Finiteness is tested first because comparisons with NaN are false and would let it through.
    if (!std::isfinite(mass) || mass <= 0 || mass > 1e6f) {
        Log::Error("Rigidbody2D on '" + GetObject().Name() + "': 'mass' must be from above 0 to 1e6; 1 is used.");
        mass = 1;
    }
    if (!std::isfinite(gravityScale) || std::abs(gravityScale) > 1e6f) {
        Log::Error("Rigidbody2D on '" + GetObject().Name() + "': 'gravityScale' must be finite; 1 is used.");
        gravityScale = 1;
    }
}

void Rigidbody2D::OnEnable() {
    if (auto* w = Physics2D::World::Get())
        w->enabledBodies.emplace_back(this);
}

void Rigidbody2D::OnDisable() {
    // The sweep also drops list entries whose component is already gone.
    if (auto* w = Physics2D::World::Get())
        std::erase_if(w->enabledBodies, [this](const Ref<Rigidbody2D>& r) { return !r || r.Get() == this; });
    Physics2D::Forget(*this);
}

void Rigidbody2D::OnDestroy() {
    Physics2D::Forget(*this);
}

void Rigidbody2D::Sleep() {
    if (auto* e = EntryOf(*this)) {
        e->body->SetAwake(false);
        e->frozen = true;
    }
}

void Rigidbody2D::WakeUp() {
    if (auto* e = EntryOf(*this)) {
        e->body->SetAwake(true);
        e->frozen = false;
    }
}

bool Rigidbody2D::IsAwake() const {
    auto* e = EntryOf(*this);
    return e && e->body->IsAwake();
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (!Finite(impulse))
        return;
    if (auto* e = EntryOf(*this)) {
        // The mass it is given counts from the first impulse, also before its first step.
        auto* w = Physics2D::World::Get();
        w->Reconcile();
        // The true argument wakes a sleeping body, so the frozen mark that Sleep sets is cleared
        // along with it.
        e->body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
        e->frozen = false;
    }
}

Vector2 Rigidbody2D::Velocity() const {
    auto* e = EntryOf(*this);
    if (!e)
        return {};
    b2Vec2 v = e->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Finite(velocity))
        return;
    if (auto* e = EntryOf(*this))
        e->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

} // namespace host
