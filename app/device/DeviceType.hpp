#pragma once
#include "registry/EnumNames.hpp"

namespace Orlind::App::Utility {

// The device class the interface is laid out for.
enum class DeviceType { Phone = 0, Tablet = 1 };

} // namespace Orlind::App::Utility

HOST_ENUM_NAMES(Orlind::App::Utility::DeviceType, {Orlind::App::Utility::DeviceType::Phone, "Phone"},
                {Orlind::App::Utility::DeviceType::Tablet, "Tablet"});
