#include "DeviceOptions.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "device/Device.hpp"

namespace {
constexpr int kMaxScreenSide = 100000;

template <class T> bool ParseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}
} // namespace

bool IsDeviceOption(const std::string& option) {
    return option == "--screen" || option == "--dpi" || option == "--orientation";
}

bool ParseDeviceOption(const std::string& option, const std::string& value, DeviceOptions& device, std::string& error) {
    if (option == "--screen") {
        size_t x = value.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(std::string_view(value).substr(0, x), w) ||
            !ParseWhole(std::string_view(value).substr(x + 1), h) || w <= 0 || h <= 0 || w > kMaxScreenSide ||
            h > kMaxScreenSide)
            return error = "--screen needs a size in pixels such as 1080x1920", false;
        device.screenWidth = w;
        device.screenHeight = h;
    } else if (option == "--dpi") {
        float dpi = 0;
        if (!ParseWhole(value, dpi) || !std::isfinite(dpi) || dpi < 0)
            return error = "--dpi needs a density in dots per inch (0: none reported)", false;
        device.dpi = dpi;
    } else if (option == "--orientation") {
        if (value != "portrait" && value != "landscape")
            return error = "--orientation is portrait or landscape", false;
        device.orientation = value;
    } else {
        return error = "unknown option '" + option + "'", false;
    }
    return true;
}

void ApplyDeviceOptions(const DeviceOptions& device) {
    int w = device.screenWidth.value_or(host::Device::ScreenWidth());
    int h = device.screenHeight.value_or(host::Device::ScreenHeight());
    if (device.orientation == "portrait") {
        if (w > h)
            std::swap(w, h);
        host::Device::SetOrientation(host::DeviceOrientation::Portrait);
        host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    } else if (device.orientation == "landscape") {
        if (h > w)
            std::swap(w, h);
        host::Device::SetOrientation(host::DeviceOrientation::LandscapeLeft);
        host::Device::SetScreenOrientation(host::ScreenOrientation::LandscapeLeft);
    }
    host::Device::SetScreen(w, h);
    if (device.dpi)
        host::Device::SetDpi(*device.dpi);
}
