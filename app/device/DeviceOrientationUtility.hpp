#pragma once
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "device/DeviceOrientation.hpp"
#include "device/ScreenOrientation.hpp"

namespace Orlind::App::Utility {

// Conversions between the device's physical orientation, the screen orientations and their simplified form.
class DeviceOrientationUtility {
public:
    // Landscape for landscape-left (also plain landscape) and landscape-right; Portrait for every other value.
    static SimplifiedScreenOrientation ToSimplified(host::ScreenOrientation orientation);
    // The device's physical orientation as a screen orientation; the fallback when it is none (unknown, face
    // up, face down).
    static host::ScreenOrientation GetCurrentScreenOrientation(host::ScreenOrientation fallback);
    static host::ScreenOrientation ConvertToScreenOrientation(host::DeviceOrientation orientation,
                                                              host::ScreenOrientation fallback);
};

} // namespace Orlind::App::Utility
