#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Orlind::App::Utility {

// The device identifier that the app shows and sends: a hash of the platform's unique device identifier,
// the same on every run on one device.
class DeviceIdentifierUtility {
public:
    // The hash of host::Device::UniqueIdentifier() as a signed decimal ("-" before negative values).
    static std::string GetDeviceIdentifier();
    // The two-lane 32-bit string hash over the text's UTF-16 code units (bytes that are not UTF-8 count as
    // U+FFFD).
    static int32_t Hash(std::string_view utf8);
};

} // namespace Orlind::App::Utility
