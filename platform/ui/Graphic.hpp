#pragma once
#include <vector>

#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/CanvasUpdate.hpp"
#include "ui/MeshModifier.hpp"

namespace host {

class Canvas;
class Camera;
class RectTransform;

// Something drawn on a canvas: a colour, whether pointers hit it (`raycastTarget`), and its mesh as a vertex
// stream. The stream is built from the rect (its four corners: bottom-left, top-left, top-right, bottom-right,
// in the graphic's colour) and then passed through the mesh modifiers on the object. It is rebuilt when its
// vertices are dirty (a colour change, a modifier asking, the rect's size) in the interface's update, or when
// read.
class Graphic : public Component, public ICanvasElement {
public:
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c);
    // The nearest enabled canvas above (or on) this object, or nullptr.
    Canvas* GetCanvas() const;
    RectTransform* GetRectTransform() const;
    // Whether a point of the rectangle that a pointer hit counts; all of it by default.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

    // Asks for the vertex stream to be built again.
    void SetVerticesDirty();
    bool VerticesDirty() const;
    // The stream after the modifiers, rebuilt first when dirty.
    const std::vector<UIVertex>& Vertices();

    void Rebuild(CanvasUpdate stage) override;
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}

protected:
    void OnEnable() override { SetVerticesDirty(); }
    // The stream before the modifiers.
    virtual void PopulateMesh(std::vector<UIVertex>& stream);

    Color color_{};

private:
    void RebuildVertices();
    bool verticesDirty_ = true;
    Rect builtRect_{};
    std::vector<UIVertex> vertices_;
};

} // namespace host
