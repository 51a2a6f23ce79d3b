#pragma once
#include <array>
#include <optional>
#include <string>

#include "errors/Result.hpp"

struct RunOptions;

// The device as the command line sets it: --device NAME (a named device's screen, density and covered
// margins), then --screen WxH, --dpi N, --orientation portrait|landscape and --safe-area X,Y,W,H, which win
// over the named device's values.
struct DeviceOptions {
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<float> dpi;
    std::string orientation; // "portrait", "landscape" or empty
    std::string profile;     // a name of DeviceProfile, or empty
    // X, Y, width, height in pixels from the bottom-left corner.
    std::optional<std::array<float, 4>> safeArea;
};

// A device readers use, to run the app as on it: the screen held upright, its density, and the margins the
// notch, rounded corners and system bars cover in that position.
struct DeviceProfile {
    const char* name;
    int width, height;
    float dpi;
    float left, bottom, top, right;
};
const DeviceProfile* FindDeviceProfile(const std::string& name);

bool IsDeviceOption(const std::string& option);
// Reads the value of one device option into `device`; a value that is not valid gives the usage message.
host::Result<> ParseDeviceOption(const std::string& option, const std::string& value, DeviceOptions& device);
// After every option was read: refused when the safe area does not lie within the screen.
host::Result<> CheckDeviceOptions(const DeviceOptions& device);
// Sets the host device. An orientation also turns the screen to match it: portrait makes the longer side the
// height, landscape the width; a named device's margins turn with it.
void ApplyDeviceOptions(const DeviceOptions& device);
