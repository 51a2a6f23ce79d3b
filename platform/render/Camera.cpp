/*
 * Converts points between target pixels, the normalised view and the world for an orthographic
 * view, and tests layers against a bit mask. Pixel sizes are worked out from the normalised
 * rectangle and the present target on each call, so a released target falls back to the screen at
 * once. The point conversions all start from PixelPosition and PixelSize. Awake replaces unusable
 * sizes and rectangles, but the fields stay public and may change afterwards, so the conversions
 * guard their own divisors.
 */
#include "render/Camera.hpp"

#include <cmath>

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Camera, "Host.Camera");

// The culling mask and the target texture are not visited, although CopyFrom takes both.
void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("rectPosition", rectPosition);
    v.Field("rectSize", rectSize);
    v.Field("depth", depth);
    v.Field("backgroundColor", backgroundColor);
}

void Camera::CopyFrom(const Camera& other) {
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    rectPosition = other.rectPosition;
    rectSize = other.rectSize;
    depth = other.depth;
    cullingMask = other.cullingMask;
    backgroundColor = other.backgroundColor;
    // Copies the handle, not the texture, so both cameras then share one target and releasing it
    // affects both.
    targetTexture = other.targetTexture;
}

void Camera::Awake() {
    // The finite test is needed because NaN fails both comparisons and would otherwise pass as a
    // valid size.
    if (!std::isfinite(orthographicSize) || orthographicSize <= 0 || orthographicSize > 1e9f) {
        Log::Error("Camera on '" + GetObject().Name() +
                   "': 'orthographicSize' must be a positive finite number; 5 is used.");
        orthographicSize = 5;
    }
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    if (!finite(rectPosition) || !finite(rectSize)) {
        Log::Error("Camera on '" + GetObject().Name() +
                   "': its screen rectangle must be finite; the whole screen is used.");
        rectPosition = {0, 0};
        rectSize = {1, 1};
    }
}

namespace {
// The size of what the camera renders to: its live target texture, else the screen.
Vector2 TargetSize(const RenderTexture& target) {
    // Liveness is tested first because Width and Height throw on a released or empty handle.
    if (target.IsAlive())
        return {static_cast<float>(target.Width()), static_cast<float>(target.Height())};
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}
} // namespace

Vector2 Camera::PixelPosition() const {
    Vector2 t = TargetSize(targetTexture);
    return {rectPosition.x * t.x, rectPosition.y * t.y};
}
Vector2 Camera::PixelSize() const {
    Vector2 t = TargetSize(targetTexture);
    return {rectSize.x * t.x, rectSize.y * t.y};
}
Rect Camera::PixelRect() const {
    Vector2 p = PixelPosition(), s = PixelSize();
    return {p.x, p.y, s.x, s.y};
}
bool Camera::ShowsLayer(std::string_view layer) const {
    int index = Layers::NameToLayer(layer);
    // The index test must come first, as shifting by -1 is undefined. "UI" has index 1, so its bit
    // is 2.
    return index >= 0 && (cullingMask & (1u << index)) != 0;
}
void Camera::SetLayerShown(std::string_view layer, bool shown) {
    int index = Layers::NameToLayer(layer);
    if (index < 0)
        return;
    if (shown)
        cullingMask |= 1u << index;
    else
        cullingMask &= ~(1u << index);
}
Vector3 Camera::ViewportToWorldPoint(const Vector3& view) const {
    Vector2 pos = PixelPosition(), size = PixelSize();
    // With the full rectangle on an 800 by 600 target, view (0.5, 0.5) becomes pixel (400, 300),
    // the centre of the view.
    return ScreenToWorldPoint({pos.x + view.x * size.x, pos.y + view.y * size.y, view.z});
}
float Camera::Aspect() const {
    Vector2 s = PixelSize();
    // A rectangle without height gives 0 instead of a division by zero.
    return s.y > 0 ? s.x / s.y : 0;
}
Vector3 Camera::Forward() const {
    return GetObject().Rotation().Rotate({0, 0, 1});
}

Camera* Camera::Main() {
    if (!World::Exists())
        return nullptr;
    for (auto* c : World::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled() && c->GetObject().Tag() == MainCameraTag)
            return c;
    return nullptr;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector2 pos = PixelPosition(), size = PixelSize();
    if (size.y <= 0)
        return GetObject().Position();
    // orthographicSize is half the view's height in world units. Size 5 over 600 pixels gives 10 /
    // 600, or 1/60 unit a pixel, so a pixel 300 above the centre lies 5 units up.
    float unitsPerPixel = 2 * orthographicSize / size.y;
    Vector3 local{(screen.x - (pos.x + size.x / 2)) * unitsPerPixel, (screen.y - (pos.y + size.y / 2)) * unitsPerPixel,
                  screen.z};
    return GetObject().Position() + GetObject().Rotation().Rotate(local);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector2 pos = PixelPosition(), size = PixelSize();
    if (orthographicSize <= 0)
        return {pos.x + size.x / 2, pos.y + size.y / 2, 0};
    // Undoes ScreenToWorldPoint in reverse order: the position is subtracted first, then the
    // rotation is undone. The depth stays in world units and is not scaled.
    Vector3 local = GetObject().Rotation().Inverse().Rotate(world - GetObject().Position());
    float pixelsPerUnit = size.y / (2 * orthographicSize);
    return {pos.x + size.x / 2 + local.x * pixelsPerUnit, pos.y + size.y / 2 + local.y * pixelsPerUnit, local.z};
}

} // namespace host
