/*
 * Keeps a list, one per runtime, of enabled colliders and derives the world point test, the bounds
 * and the default physics shape from the subclass's ContainsLocal and LocalOutline. Those two work
 * before the offset, which is applied here. Enabling only lists a collider; the physics world
 * picks it up from AllEnabled when it next reconciles. Disabling and destroying take it out of
 * that world at once.
 */
#include "physics2d/Collider2D.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/Physics2D.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {

namespace {
struct ColliderList {
    std::vector<Ref<Collider2D>> enabled;
    EventToken keep;
    // The runtime's hook holds the list, so that it lives as long as the runtime.
    static void Install(Runtime& runtime, const std::shared_ptr<ColliderList>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
ColliderList* List() {
    return RuntimeLocal<ColliderList>::Get();
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void Collider2D::Fields(FieldVisitor& v) {
    v.Field("offset", offset);
    v.Field("isTrigger", isTrigger);
}

void Collider2D::RefuseNonFinite(const char* field, bool ok) {
    if (!ok)
        Log::Error(TypeName() + " on '" + GetObject().Name() + "': '" + field +
                   "' must be finite; the collider contains no point.");
}

void Collider2D::OnEnable() {
    if (auto* list = List()) {
        // Taking out an old entry first keeps the collider listed once, at the end, and clears
        // dead references in the same pass.
        std::erase_if(list->enabled, [this](const Ref<Collider2D>& r) { return !r || r.Get() == this; });
        list->enabled.emplace_back(this);
    }
}

void Collider2D::OnDisable() {
    if (auto* list = List())
        std::erase_if(list->enabled, [this](const Ref<Collider2D>& r) { return !r || r.Get() == this; });
    // Reconcile only visits enabled colliders, so without this call the fixtures of a disabled one
    // would stay in the world.
    Physics2D::Forget(*this);
}

void Collider2D::OnDestroy() {
    Physics2D::Forget(*this);
}

Collider2D::Shape Collider2D::PhysicsShape() const {
    Shape shape;
    for (Vector2 p : LocalOutline())
        shape.points.push_back(p + offset);
    return shape;
}

size_t Collider2D::ShapeKey() const {
    size_t key = std::hash<float>{}(offset.x) * 31 + std::hash<float>{}(offset.y);
    for (Vector2 p : LocalOutline())
        key = key * 1000003 + std::hash<float>{}(p.x) * 31 + std::hash<float>{}(p.y);
    return key;
}

std::vector<Collider2D*> Collider2D::AllEnabled() {
    std::vector<Collider2D*> out;
    if (auto* list = List())
        for (auto& r : list->enabled)
            if (auto* c = r.Get(); c && c->IsActiveAndEnabled())
                out.push_back(c);
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!IsActiveAndEnabled() || !Finite(offset) || !Finite(worldPoint))
        return false;
    const SceneObject& o = GetObject();
    Vector3 scale = o.LossyScale();
    // A zero scale flattens the shape and has no inverse, so it must be ruled out before the point
    // is taken into local space.
    if (scale.x == 0 || scale.y == 0)
        return false;
    // The point is placed at the object's own z, so depth plays no part in the test.
    Vector3 local = o.InverseTransformPoint({worldPoint.x, worldPoint.y, o.Position().z});
    return ContainsLocal(Vector2{local.x, local.y} - offset);
}

Bounds Collider2D::WorldBounds() const {
    const SceneObject& o = GetObject();
    auto outline = LocalOutline();
    if (outline.empty())
        return {o.Position(), {}};
    float inf = INFINITY;
    // The infinities let the first corner set both limits; z starts and stays at the object's own,
    // giving a box without depth.
    Vector3 min{inf, inf, o.Position().z}, max{-inf, -inf, o.Position().z};
    for (Vector2 p : outline) {
        Vector3 w = o.TransformPoint({p.x + offset.x, p.y + offset.y, 0});
        min.x = std::min(min.x, w.x);
        min.y = std::min(min.y, w.y);
        max.x = std::max(max.x, w.x);
        max.y = std::max(max.y, w.y);
    }
    return Bounds::FromMinMax(min, max);
}

} // namespace host
