/*
 * Links screen points and scene objects through the cameras that show them. A hit test picks a
 * camera for each enabled collider, projects the point through it into the world and keeps the
 * best overlap; the reverse query projects an object's centre to the screen. Both choose the
 * camera by the same rule, so they agree on where an object appears.
 */
#include "input/PointerHitTest.hpp"

#include <algorithm>
#include <vector>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "physics2d/Collider2D.hpp"
#include "render/Camera.hpp"
#include "render/Layers.hpp"

namespace host {

namespace {
// The enabled cameras that render to the screen, highest depth first.
std::vector<Camera*> ScreenCameras() {
    std::vector<Camera*> cameras;
    if (!World::Exists())
        return cameras;
    for (auto* c : World::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled() && !c->targetTexture.IsAlive())
            cameras.push_back(c);
    // A stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    return cameras;
}

// The range check comes first because shifting a 32-bit value by a negative count or by 32 and
// more is undefined. Layer 5 tests bit 1 << 5 = 32 of the mask.
bool Shows(const Camera& camera, const SceneObject& object) {
    int layer = object.Layer();
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
}

Camera* CameraAmong(const std::vector<Camera*>& cameras, const SceneObject& object) {
    for (auto* c : cameras)
        if (c->GetObject().GetScene() == object.GetScene() && Shows(*c, object))
            return c;
    for (auto* c : cameras)
        if (Shows(*c, object))
            return c;
    return nullptr;
}

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

Camera* PointerHitTest::CameraFor(const SceneObject& object) {
    return CameraAmong(ScreenCameras(), object);
}

Collider2D* PointerHitTest::TopmostCollider(Vector2 screenPoint) {
    if (interfaceHit_ && interfaceHit_(screenPoint))
        return nullptr;
    // Gathered once for the whole search instead of once per collider.
    auto cameras = ScreenCameras();
    Collider2D* best = nullptr;
    float bestDepth = 0, bestDistance = 0;
    for (Collider2D* collider : Collider2D::AllEnabled()) {
        const SceneObject& object = collider->GetObject();
        if (object.Layer() == Layers::IgnoreRaycast)
            continue;
        Camera* camera = CameraAmong(cameras, object);
        if (!camera || !camera->PixelRect().Contains(screenPoint))
            continue;
        Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        if (!collider->OverlapPoint({world.x, world.y}))
            continue;
        // Measured along the viewing direction, so a sideways offset does not count. With the
        // camera at z -10 looking along +z, objects at z 0 and z -2 are 10 and 8 away, and the
        // second wins.
        float distance = Dot(object.Position() - camera->GetObject().Position(), camera->Forward());
        // Later colliders win ties, so that the one enabled last is on top.
        if (!best || camera->depth > bestDepth || (camera->depth == bestDepth && distance <= bestDistance)) {
            best = collider;
            bestDepth = camera->depth;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<Vector2> PointerHitTest::ScreenPointOf(const SceneObject& object) {
    Camera* camera = CameraFor(object);
    if (!camera)
        return std::nullopt;
    Vector3 world = object.Position();
    // The collider's centre can lie away from the object's position, and a point meant to touch
    // the object should aim at the collider.
    if (auto* collider = object.GetComponent<Collider2D>())
        world = collider->WorldBounds().center;
    Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2{screen.x, screen.y};
}

} // namespace host
