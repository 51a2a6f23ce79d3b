#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"

namespace host {

// An orthographic camera looking along its object's forward axis (+z rotated by its rotation). It keeps
// state and the arithmetic between screen pixels and world points; nothing is drawn.
class Camera : public Component {
public:
    float orthographicSize = 5;
    // Normalised screen rectangle: x, y, width, height from 0 to 1.
    Vector2 rectPosition{0, 0};
    Vector2 rectSize{1, 1};
    float depth = 0;

    void Fields(FieldVisitor& v) override;

    // The camera's rectangle on the screen, in pixels: position and size.
    Vector2 PixelPosition() const;
    Vector2 PixelSize() const;
    float Aspect() const;
    // A screen point (pixels; z: distance along the view axis) to a world point, and back.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world direction the camera looks along.
    Vector3 Forward() const;

protected:
    void Awake() override;
};

} // namespace host
