#include "app/device/DeviceTypeUtility.hpp"

#include "device/Device.hpp"

namespace Orlind::App::Utility {

DeviceType DeviceTypeUtility::GetDeviceType() {
    return host::Device::ScreenDiagonalInches() > TabletSizeInInches ? DeviceType::Tablet : DeviceType::Phone;
}

} // namespace Orlind::App::Utility
