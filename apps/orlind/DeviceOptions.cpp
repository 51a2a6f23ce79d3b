/*
 * Turns the device options of the command line into settings of the host device, in three steps
 * that must keep their order. ParseDeviceOption stores each value as it is read,
 * CheckDeviceOptions tests the safe area once all are known, and ApplyDeviceOptions writes the
 * outcome to host::Device. The last two share ResolvedScreen, so the area is tested against a
 * screen worked out by the same rule as the one that is set. Nothing is written to the host device
 * before the last step.
 */
#include "DeviceOptions.hpp"

#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

#include "device/Device.hpp"
#include "text/Text.hpp"

namespace {
// Also bounds the safe area's numbers. Whole numbers up to this size convert to float exactly,
// which the comparisons in CheckDeviceOptions rely on.
constexpr int kMaxScreenSide = 100000;

// A phone with a notch and a home bar, a phone without either, and a tablet with a home bar.
constexpr DeviceProfile kProfiles[] = {
    {"phone-notch", 1080, 2340, 476, 0, 63, 132, 0},
    {"phone", 1080, 1920, 440, 0, 0, 0, 0},
    {"tablet", 1536, 2048, 264, 0, 40, 0, 0},
};

// Succeeds only if the number takes up the whole text: "12px" stops early and is refused, as are
// an empty text and a number out of range for T.
template <class T> bool ParseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

struct Screen {
    int width, height;
};

// The screen after every option: the named device's (upright), the given size, then the orientation.
Screen ResolvedScreen(const DeviceOptions& device, const DeviceProfile* profile) {
    int w = device.screenWidth.value_or(profile ? profile->width : host::Device::ScreenWidth());
    int h = device.screenHeight.value_or(profile ? profile->height : host::Device::ScreenHeight());
    // A square screen is never swapped, and without an orientation the sides stay as given. The
    // tablet's 1536x2048 becomes 2048x1536 for landscape.
    if ((device.orientation == "portrait" && w > h) || (device.orientation == "landscape" && h > w))
        std::swap(w, h);
    return {w, h};
}
} // namespace

const DeviceProfile* FindDeviceProfile(const std::string& name) {
    for (const auto& p : kProfiles)
        if (name == p.name)
            return &p;
    return nullptr;
}

bool IsDeviceOption(const std::string& option) {
    return option == "--screen" || option == "--dpi" || option == "--orientation" || option == "--safe-area" ||
           option == "--device";
}

host::Result<> ParseDeviceOption(const std::string& option, const std::string& value, DeviceOptions& device) {
    if (option == "--screen") {
        size_t x = value.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(std::string_view(value).substr(0, x), w) ||
            !ParseWhole(std::string_view(value).substr(x + 1), h) || w <= 0 || h <= 0 || w > kMaxScreenSide ||
            h > kMaxScreenSide)
            return host::Failure{"--screen needs a size in pixels such as 1080x1920"};
        device.screenWidth = w;
        device.screenHeight = h;
    } else if (option == "--dpi") {
        float dpi = 0;
        // from_chars reads "nan" and "inf" as floats, and nan would pass the sign test, hence
        // isfinite.
        if (!ParseWhole(value, dpi) || !std::isfinite(dpi) || dpi < 0)
            return host::Failure{"--dpi needs a density in dots per inch (0: none reported)"};
        device.dpi = dpi;
    } else if (option == "--orientation") {
        if (value != "portrait" && value != "landscape")
            return host::Failure{"--orientation is portrait or landscape"};
        device.orientation = value;
    } else if (option == "--device") {
        if (!FindDeviceProfile(value))
            return host::Failure{"--device is phone-notch, phone or tablet, not '" + host::text::Excerpt(value) + "'"};
        device.profile = value;
    } else if (option == "--safe-area") {
        std::array<float, 4> area{};
        std::string_view rest = value;
        for (size_t i = 0; i < area.size(); ++i) {
            size_t comma = i + 1 < area.size() ? rest.find(',') : std::string_view::npos;
            // The first three numbers must be followed by a comma. The last takes all the rest, so
            // a fifth number, as in "1,2,3,4,5", fails to parse as "4,5".
            if ((comma == std::string_view::npos) != (i + 1 == area.size()) ||
                !ParseWhole(rest.substr(0, comma), area[i]) || !std::isfinite(area[i]) || area[i] < 0 ||
                area[i] > kMaxScreenSide)
                return host::Failure{"--safe-area needs X,Y,W,H in pixels from the bottom-left corner, such as "
                                     "0,63,1080,2145, not '" +
                                     host::text::Excerpt(value) + "'"};
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        device.safeArea = area;
    } else {
        return host::Failure{"unknown option '" + option + "'"};
    }
    return {};
}

host::Result<> CheckDeviceOptions(const DeviceOptions& device) {
    if (!device.safeArea)
        return {};
    Screen s = ResolvedScreen(device, FindDeviceProfile(device.profile));
    auto [x, y, w, h] = *device.safeArea;
    if (x + w > static_cast<float>(s.width) || y + h > static_cast<float>(s.height))
        return host::Failure{"--safe-area must lie within the screen of " + std::to_string(s.width) + "x" +
                             std::to_string(s.height) + " pixels"};
    return {};
}

void ApplyDeviceOptions(const DeviceOptions& device) {
    const DeviceProfile* profile = FindDeviceProfile(device.profile);
    Screen s = ResolvedScreen(device, profile);
    // Without --orientation a named device follows its screen's shape, a square counting as
    // portrait; with neither, the host's orientation is left alone.
    if (device.orientation == "portrait" || (device.orientation.empty() && profile && s.height >= s.width)) {
        host::Device::SetOrientation(host::DeviceOrientation::Portrait);
        host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    } else if (device.orientation == "landscape" || (device.orientation.empty() && profile)) {
        host::Device::SetOrientation(host::DeviceOrientation::LandscapeLeft);
        host::Device::SetScreenOrientation(host::ScreenOrientation::LandscapeLeft);
    }
    host::Device::SetScreen(s.width, s.height);
    // Tests whether a value was given, not whether it is nonzero: --dpi 0 still overrides the
    // named device's density.
    if (device.dpi)
        host::Device::SetDpi(*device.dpi);
    else if (profile)
        host::Device::SetDpi(profile->dpi);
    if (device.safeArea) {
        auto [x, y, w, h] = *device.safeArea;
        host::Device::SetSafeArea({x, y, w, h});
    } else if (profile) {
        // The margins are the upright device's; held sideways (landscape left) its top edge is on the left.
        float l = profile->left, b = profile->bottom, t = profile->top, r = profile->right;
        // The tuple holds copies, so no margin is overwritten before it is read. For phone-notch,
        // 0, 63, 132, 0 becomes 132, 0, 0, 63, giving a safe area of 2145x1080 at 132,0 on the
        // 2340x1080 screen.
        if (s.width > s.height)
            std::tie(l, b, t, r) = std::tuple{t, l, r, b};
        host::Device::SetSafeArea({l, b, static_cast<float>(s.width) - l - r, static_cast<float>(s.height) - b - t});
    }
}
