#pragma once
#include "math/Math.hpp"
#include "objects/Ref.hpp"

namespace host {

class SceneObject;
class GraphicRaycaster;

// One hit of a pointer: the object, the hit tester that found it and the keys it is ordered by.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<GraphicRaycaster> module;
    int sortingOrder = 0;
    int canvasOrder = 0; // later-enabled root canvases are on top
    int depth = 0;       // drawing order within the root canvas
    float distance = 0;
    Vector3 worldPosition{};
    Vector2 screenPosition{};
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (a finger; the mouse is finger 0) as the event system passes it to handlers.
struct PointerEventData {
    int pointerId = 0;
    // 0 is the primary button; every touch is.
    int button = 0;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // The mouse wheel's turn this frame (positive y: away from the user).
    Vector2 scrollDelta{};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer that got the enter event, the one that got the press (the handler of
    // the press or click), the object the press hit, and the one that handles a drag.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    // Set by a handler to tell the system it dealt with the event.
    bool used = false;
};

} // namespace host
