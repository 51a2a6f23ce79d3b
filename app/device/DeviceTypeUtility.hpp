#pragma once
#include "app/device/DeviceType.hpp"

namespace Orlind::App::Utility {

// Phone or tablet, from the physical size of the screen.
class DeviceTypeUtility {
public:
    // Inches of screen diagonal above which a device is a tablet.
    static constexpr float TabletSizeInInches = 6.0f;

    static DeviceType CurrentDeviceType() { return GetDeviceType(); }
    // Tablet when the screen's diagonal is greater than 6 inches (exactly 6 is a phone). A device that reports
    // no density has an infinite diagonal and counts as a tablet.
    static DeviceType GetDeviceType();
};

} // namespace Orlind::App::Utility
