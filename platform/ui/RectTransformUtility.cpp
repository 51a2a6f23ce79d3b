/*
 * Converts between screen pixels, world points and points on a rect by meeting a line with the
 * rect's plane. The local version builds on the world version and passes on its empty result.
 * Neither tests whether the point lies inside the rectangle's edges, so a caller that needs a hit
 * must check that itself.
 */
#include "ui/RectTransformUtility.hpp"

#include <cmath>

#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "ui/RectTransform.hpp"

namespace host {
namespace {
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    Vector3 origin{screenPoint.x, screenPoint.y, 0}, dir{0, 0, 1};
    if (camera) {
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        dir = camera->Forward();
    }
    const SceneObject& o = rect.GetObject();
    Vector3 normal = o.Rotation().Rotate({0, 0, 1});
    float denom = Dot(dir, normal);
    // The line runs almost along the plane, and the division below would blow up.
    if (std::fabs(denom) < 1e-6f)
        return std::nullopt;
    // From (30, 40, 0) along +z to an unrotated rect at z = 5, this is 5 / 1, so the line meets it
    // at (30, 40, 5).
    float t = Dot(o.Position() - origin, normal) / denom;
    // Without a camera the line has no starting side, so rects at negative z are met as well.
    if (camera && t < 0)
        return std::nullopt;
    return origin + dir * t;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world)
        return std::nullopt;
    Vector3 local = rect.GetObject().InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera)
        return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

} // namespace host
