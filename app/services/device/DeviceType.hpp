#pragma once

namespace Orlind::App::Utility {

// The device class the interface is laid out for.
enum class DeviceType { Phone = 0, Tablet = 1 };

} // namespace Orlind::App::Utility
