#pragma once
#include <optional>

#include "math/Math.hpp"

namespace host {

class Camera;
class RectTransform;

// Screen points and rects. A screen point becomes a line into the scene: straight along +z at the
// point's pixel coordinates without a camera (overlay canvases, whose world is in pixels), along the
// camera's view axis through the point with one. Where that line meets the rect's plane is the point's
// place on the rect.
class RectTransformUtility {
public:
    // The point in the rect's own space, or nothing when the line runs along the rect's plane or the
    // plane lies behind the camera.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    // The world point, as above.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    // A world point in screen pixels: itself without a camera.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

} // namespace host
