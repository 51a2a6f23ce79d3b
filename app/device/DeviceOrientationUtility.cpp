/*
 * Translates the device's physical orientation into a screen orientation, with a fallback chosen
 * by the caller, and separately reduces screen orientations to portrait or landscape.
 */
#include "app/device/DeviceOrientationUtility.hpp"

#include "device/Device.hpp"

namespace Orlind::App::Utility {

SimplifiedScreenOrientation DeviceOrientationUtility::ToSimplified(host::ScreenOrientation orientation) {
    switch (orientation) {
    case host::ScreenOrientation::LandscapeLeft:
    case host::ScreenOrientation::LandscapeRight:
        return SimplifiedScreenOrientation::Landscape;
    // Upside-down portrait ends here as well, so the simplified form does not keep which way up
    // the screen is.
    default:
        return SimplifiedScreenOrientation::Portrait;
    }
}

host::ScreenOrientation DeviceOrientationUtility::GetCurrentScreenOrientation(host::ScreenOrientation fallback) {
    return ConvertToScreenOrientation(host::Device::Orientation(), fallback);
}

host::ScreenOrientation DeviceOrientationUtility::ConvertToScreenOrientation(host::DeviceOrientation orientation,
                                                                             host::ScreenOrientation fallback) {
    switch (orientation) {
    case host::DeviceOrientation::Portrait:
        return host::ScreenOrientation::Portrait;
    case host::DeviceOrientation::PortraitUpsideDown:
        return host::ScreenOrientation::PortraitUpsideDown;
    // Left and right keep their names from one enumeration to the other; the sides are not
    // swapped.
    case host::DeviceOrientation::LandscapeLeft:
        return host::ScreenOrientation::LandscapeLeft;
    case host::DeviceOrientation::LandscapeRight:
        return host::ScreenOrientation::LandscapeRight;
    // A device lying flat names no side: face up with the fallback LandscapeLeft gives
    // LandscapeLeft, so passing the orientation in use keeps it.
    default:
        return fallback;
    }
}

} // namespace Orlind::App::Utility
