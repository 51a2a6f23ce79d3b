#pragma once
#include "math/Math.hpp"

namespace host {
class Camera;
}

namespace Wendle::Engine {

struct CameraUtility {
    // The screen position kept inside the camera's rectangle on the screen (pixels), that rectangle first
    // kept on the screen.
    static host::Vector2 GetPositionInViewportRect(const host::Camera& camera, host::Vector2 position);
};

} // namespace Wendle::Engine
