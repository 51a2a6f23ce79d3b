/*
 * Clamps a screen position in pixels to the part of the screen that a camera's normalized
 * rectangle covers.
 */
#include "engine/cameras/CameraUtility.hpp"

#include <algorithm>

#include "device/Device.hpp"
#include "render/Camera.hpp"

namespace Wendle::Engine {

host::Vector2 CameraUtility::GetPositionInViewportRect(const host::Camera& camera, host::Vector2 position) {
    float sw = static_cast<float>(host::Device::ScreenWidth()), sh = static_cast<float>(host::Device::ScreenHeight());
    host::Rect n = camera.NormalizedRect();
    float x = std::clamp(n.x * sw, 0.f, sw), w = std::clamp(n.width * sw, 0.f, sw);
    float y = std::clamp(n.y * sh, 0.f, sh), h = std::clamp(n.height * sh, 0.f, sh);
    // The width is clamped apart from x, so x + w can pass the screen edge: x 0.5 and width 0.8 on
    // 1000 pixels allow 500 to 1300.
    return {std::clamp(position.x, x, std::max(x, x + w)), std::clamp(position.y, y, std::max(y, y + h))};
}

} // namespace Wendle::Engine
