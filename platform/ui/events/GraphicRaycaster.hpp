#pragma once
#include <vector>

#include "input/PointerEventData.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

class Camera;
class Canvas;

// The hit tester of the canvas on its object: finds the graphics under a pointer that are raycast
// targets, on active objects, enabled, and not in a canvas group that lets hits pass through. It
// covers its canvas's graphics, and those of nested canvases that have no hit tester of their own.
class GraphicRaycaster : public Component {
public:
    void Fields(FieldVisitor&) override {}

    // Adds the hits under a screen point, unordered.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    // The camera that turns screen points into this canvas's world, or nullptr for an overlay.
    Camera* EventCamera() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace host
