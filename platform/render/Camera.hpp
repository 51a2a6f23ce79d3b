#pragma once
#include <cstdint>
#include <string_view>

#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "render/Layers.hpp"
#include "render/RenderTexture.hpp"

namespace host {

// An orthographic camera looking along its object's forward axis (+z rotated by its rotation). It keeps
// state and the arithmetic between screen pixels and world points; nothing is drawn. With a target
// texture, its pixel rectangle is a part of that texture instead of the screen.
class Camera : public Component {
public:
    // False marks a perspective camera; the arithmetic here is orthographic either way.
    bool orthographic = true;
    float orthographicSize = 5;
    // Normalised screen rectangle: x, y, width, height from 0 to 1.
    Vector2 rectPosition{0, 0};
    Vector2 rectSize{1, 1};
    float depth = 0;
    // The layers the camera shows, one bit per layer (see Layers).
    uint32_t cullingMask = Layers::Everything;
    // Where the camera renders; an empty (or released) handle renders to the screen.
    RenderTexture targetTexture;
    // What the camera clears its target to before it draws.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    void Fields(FieldVisitor& v) override;
    // Takes every setting of another camera: projection, size, rectangle, depth, culling mask, background
    // and target (the object's placement stays).
    void CopyFrom(const Camera& other);

    Rect NormalizedRect() const { return {rectPosition.x, rectPosition.y, rectSize.x, rectSize.y}; }
    void SetNormalizedRect(const Rect& r) {
        rectPosition = {r.x, r.y};
        rectSize = {r.width, r.height};
    }
    // The camera's rectangle on its target (screen or texture), in pixels: position and size.
    Vector2 PixelPosition() const;
    Vector2 PixelSize() const;
    Rect PixelRect() const;
    float Aspect() const;
    // Whether the named layer is shown; unknown names are never shown.
    bool ShowsLayer(std::string_view layer) const;
    void SetLayerShown(std::string_view layer, bool shown);
    // A screen point (pixels; z: distance along the view axis) to a world point, and back.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // A point of the camera's view ((0, 0) its bottom-left, (1, 1) its top-right corner) to a world point.
    Vector3 ViewportToWorldPoint(const Vector3& view) const;
    // The world direction the camera looks along.
    Vector3 Forward() const;

    // The tag that marks the main camera.
    static constexpr const char* MainCameraTag = "MainCamera";
    // The main camera: the first enabled camera of the loaded scenes whose object is tagged MainCameraTag;
    // nullptr when there is none.
    static Camera* Main();

protected:
    void Awake() override;
};

} // namespace host
