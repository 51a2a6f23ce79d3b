#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

class Canvas;
class Camera;
class RectTransform;

// Something drawn on a canvas: a colour, and whether pointers hit it (`raycastTarget`).
class Graphic : public Component {
public:
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // The nearest enabled canvas above (or on) this object, or nullptr.
    Canvas* GetCanvas() const;
    RectTransform* GetRectTransform() const;
    // Whether a point of the rectangle that a pointer hit counts; all of it by default.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

protected:
    Color color_{};
};

} // namespace host
