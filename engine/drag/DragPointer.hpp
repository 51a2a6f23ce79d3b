#pragma once
#include <optional>

#include "math/Math.hpp"

namespace host {
class Camera;
class Component;
class SceneObject;
} // namespace host

namespace Wendle::Engine {

// Where a finger points for the drag components.
struct DragPointer {
    // The camera of the page above the component (its page camera viewport), else the main camera.
    static host::Camera* PageOrMainCamera(const host::Component& component);
    // The screen position kept inside the camera's rectangle, through the camera into the world (x and y),
    // at depth `z`; nothing without a camera.
    static std::optional<host::Vector3> WorldPoint(const host::Camera* camera, host::Vector2 screen, float z);
};

// The pictures let go after a drag, as drop targets ask for them: a release counts in the frame it happens.
struct DragReleases {
    static void Record(const host::SceneObject& object);
    static bool ReleasedThisFrame(const host::SceneObject& object);
};

} // namespace Wendle::Engine
