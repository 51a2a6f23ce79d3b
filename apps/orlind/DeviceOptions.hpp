#pragma once
#include <optional>
#include <string>

struct RunOptions;

// The device's screen as the command line sets it: --screen WxH, --dpi N, --orientation portrait|landscape.
struct DeviceOptions {
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<float> dpi;
    std::string orientation; // "portrait", "landscape" or empty
};

bool IsDeviceOption(const std::string& option);
// Reads the value of one device option; false with `error` set when it is not valid.
bool ParseDeviceOption(const std::string& option, const std::string& value, DeviceOptions& device, std::string& error);
// Sets the host device. An orientation also turns the screen to match it: portrait makes the longer side the
// height, landscape the width.
void ApplyDeviceOptions(const DeviceOptions& device);
