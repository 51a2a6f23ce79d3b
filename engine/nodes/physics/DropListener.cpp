/*
 * Watches the colliders of the accepted layers for a drag release and starts `onDropped` when a
 * released one overlaps the listener's own collider. Start turns the layers into collider
 * references once, and Update then works from that list, so layers added later are not seen until
 * Start runs again. Pulls into place are queued in `movingLayers` and advanced at the top of
 * Update, before new drops are looked for.
 */
#include "engine/nodes/physics/DropListener.hpp"

#include <algorithm>
#include <cmath>

#include "engine/drag/DragPointer.hpp"
#include "physics2d/Physics2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DropListener, "Wendle.Engine.DropListener");

void DropListener::MovementHandle::Move(float dt) {
    // Written as a negation so that NaN also lands here; such a pull jumps to its end instead of
    // dividing by a useless distance.
    if (!(speed > 0) || !std::isfinite(speed))
        t = 1;
    else if (std::isfinite(dt))
        t += dt * 10 / speed;
    float s = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep: 0, 0.5 and 1 stay as they are, while 0.25 becomes 0.0625 * 2.5 = 0.15625, a slow
    // start.
    s = s * s * (3 - 2 * s);
    if (auto* o = transform.Get())
        o->SetPosition({start.x + (target.x - start.x) * s, start.y + (target.y - start.y) * s, 0});
}

BookMetadata::EngineVersion DropListener::GetMinimumVersion() const {
    return BookMetadata::EngineVersion::Max(Listener::GetMinimumVersion(), {0, 19});
}

void DropListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("acceptedLayers", acceptedLayers);
    v.Field("snapToPosition", snapToPosition);
    v.Field("ownCollider", ownCollider);
    v.Field("onDropped", onDropped);
}

void DropListener::Awake() {
    if (!ownCollider)
        ownCollider = GetComponent<host::Collider2D>();
}

void DropListener::Start() {
    otherColliders.clear();
    for (auto& layer : acceptedLayers)
        otherColliders.emplace_back(layer ? layer->GetComponent<host::Collider2D>() : nullptr);
    movingLayers.clear();
}

void DropListener::Update() {
    const float dt = static_cast<float>(host::Clock::DeltaTime());
    for (auto& handle : movingLayers)
        handle.Move(dt);
    // Runs after the moves, so a pull that has reached t = 1 has already been placed exactly on
    // its target.
    std::erase_if(movingLayers, [](const MovementHandle& h) { return h.t >= 1 || !h.transform; });
    if (!ownCollider)
        return;
    std::vector<host::Collider2D*> released;
    for (auto& other : otherColliders)
        if (auto* c = other.Get(); c && DragReleases::ReleasedThisFrame(c->GetObject()))
            released.push_back(c);
    if (released.empty())
        return;
    for (host::Collider2D* hit : host::Physics2D::OverlapCollider(*ownCollider)) {
        if (std::find(released.begin(), released.end(), hit) == released.end())
            continue;
        if (snapToPosition) {
            MovementHandle handle;
            handle.transform = &hit->GetObject();
            host::Vector3 from = hit->GetObject().Position(), to = GetObject().Position();
            handle.start = {from.x, from.y};
            handle.target = {to.x, to.y};
            // Holds the distance, not a rate: Move adds dt * 10 / distance, so 5 units take half a
            // second and 20 units take two.
            handle.speed = (handle.target - handle.start).Magnitude();
            movingLayers.push_back(handle);
        }
        // The first overlapping match ends the search, even if several accepted pictures were
        // released in the same frame.
        Trigger(onDropped);
        return;
    }
}

} // namespace Wendle::Engine
