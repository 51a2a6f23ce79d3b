#pragma once
#include <optional>

#include "math/Math.hpp"

namespace host {

class Camera;
class Collider2D;
class SceneObject;

// Finds what a screen point touches among the 2D colliders, through the cameras that show them.
struct PointerHitTest {
    // The camera that shows the object: an enabled camera that renders to the screen and shows the
    // object's layer, one of the object's own scene first, the highest depth first; nullptr when none.
    static Camera* CameraFor(const SceneObject& object);
    // The topmost collider under the point, or nullptr. Interface objects under the point come first: a
    // point on one touches no collider. A point outside a collider's camera rectangle (on the bars)
    // touches nothing of that camera. Between hits, the higher camera wins, then the collider nearer to
    // it, then the one enabled last.
    static Collider2D* TopmostCollider(Vector2 screenPoint);
    // Where the object appears on the screen through its camera: the centre of its collider's bounds,
    // else its position. Nothing when no camera shows it.
    static std::optional<Vector2> ScreenPointOf(const SceneObject& object);

    // Whether an interface object lies under a screen point. The event system (ui/events), which sits above
    // the input, installs it at static initialisation; until then none does. True, for its static flag.
    using InterfaceHitFunction = bool (*)(Vector2 screenPoint);
    static bool InstallInterfaceHit(InterfaceHitFunction hit) {
        interfaceHit_ = hit;
        return true;
    }

private:
    static inline InterfaceHitFunction interfaceHit_ = nullptr;
};

} // namespace host
