// --device and --safe-area: a named device's screen, density and covered margins, and a safe area of one's own.
#include <gtest/gtest.h>

#include <optional>

#include "app/device/DeviceTypeUtility.hpp"
#include "apps/orlind/Options.hpp"
#include "device/Device.hpp"
#include "runtime/Runtime.hpp"

namespace {

using Orlind::App::Utility::DeviceType;
using Orlind::App::Utility::DeviceTypeUtility;

// Keeps one Runtime alive for the static host::Device calls and lets a test swap it for a new one
// between table rows.
class DeviceProfileOptions : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new runtime: the device with its defaults.
    void Fresh() {
        runtime.reset();
        runtime.emplace();
    }
    std::optional<host::Runtime> runtime;
};

TEST_F(DeviceProfileOptions, NamedDevicesAndSafeAreasSetTheDevice) {
    // Safe areas are x, y, width, height from the bottom-left corner. On the upright phone-notch
    // 63 pixels are covered below and 2340 - 63 - 2145 = 132 above; held sideways, the 132 move to
    // the left edge and the 63 to the right. The tablet loses only the lowest 40, as 40 + 2008 =
    // 2048. At 440 dpi the same tablet pixels count as a phone, so the type depends on the density
    // and not on the profile's name.
    struct Case {
        std::vector<std::string> args;
        int width, height;
        DeviceType type;
        host::PixelRect safeArea;
    } cases[] = {
        {{"--device", "phone-notch"}, 1080, 2340, DeviceType::Phone, {0, 63, 1080, 2145}},
        {{"--device", "phone"}, 1080, 1920, DeviceType::Phone, {0, 0, 1080, 1920}},
        {{"--device", "tablet"}, 1536, 2048, DeviceType::Tablet, {0, 40, 1536, 2008}},
        // Held sideways, the notch is on the left and the home bar on the right.
        {{"--device", "phone-notch", "--orientation", "landscape"},
         2340,
         1080,
         DeviceType::Phone,
         {132, 0, 2145, 1080}},
        // The options after the device win over its values.
        {{"--device", "phone-notch", "--safe-area", "0,0,1080,2200"},
         1080,
         2340,
         DeviceType::Phone,
         {0, 0, 1080, 2200}},
        {{"--device", "tablet", "--dpi", "440"}, 1536, 2048, DeviceType::Phone, {0, 40, 1536, 2008}},
        {{"--screen", "800x600", "--safe-area", "40,0,720,600"}, 800, 600, DeviceType::Phone, {40, 0, 720, 600}},
    };
    for (auto& c : cases) {
        // Without a new runtime, a safe area or density from the previous row could still be in
        // force when this one is checked.
        Fresh();
        auto parsed = ParseRunOptions(c.args);
        ASSERT_TRUE(parsed) << parsed.error;
        const RunOptions& o = *parsed;
        ApplyDeviceOptions(o.device);
        EXPECT_EQ(host::Device::ScreenWidth(), c.width) << c.args[1];
        EXPECT_EQ(host::Device::ScreenHeight(), c.height) << c.args[1];
        EXPECT_EQ(DeviceTypeUtility::CurrentDeviceType(), c.type) << c.args[1];
        // Several rows share the same first value, such as phone-notch, so the message adds the
        // last argument to tell them apart.
        EXPECT_EQ(host::Device::SafeArea(), c.safeArea) << c.args[1] << " " << c.args.back();
    }
}

TEST_F(DeviceProfileOptions, BadDevicesAndSafeAreasAreUsageErrors) {
    // The text stops after an opening quote; each row adds the value it passed and the closing
    // quote.
    const std::string safeAreaUsage =
        "--safe-area needs X,Y,W,H in pixels from the bottom-left corner, such as 0,63,1080,2145, not '";
    // Most safe-area rows fail on their form: too few or too many numbers, a negative one, an
    // empty one, or one that is not finite or far too large. The last two are well formed but
    // leave the screen: 100 + 720 = 820 exceeds a width of 800, and 2000 exceeds the 1920 rows
    // that the phone profile supplies.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {{"--device", "watch"}, "--device is phone-notch, phone or tablet, not 'watch'"},
        {{"--device"}, "option --device needs a value"},
        {{"--safe-area", "0,0,100"}, safeAreaUsage + "0,0,100'"},
        {{"--safe-area", "0,0,100,100,5"}, safeAreaUsage + "0,0,100,100,5'"},
        {{"--safe-area", "-1,0,100,100"}, safeAreaUsage + "-1,0,100,100'"},
        {{"--safe-area", "0,0,nan,100"}, safeAreaUsage + "0,0,nan,100'"},
        {{"--safe-area", "0,,100,100"}, safeAreaUsage + "0,,100,100'"},
        {{"--safe-area", "0,0,1e30,1"}, safeAreaUsage + "0,0,1e30,1'"},
        {{"--screen", "800x600", "--safe-area", "100,0,720,600"},
         "--safe-area must lie within the screen of 800x600 pixels"},
        {{"--device", "phone", "--safe-area", "0,0,1080,2000"},
         "--safe-area must lie within the screen of 1080x1920 pixels"},
    };
    for (auto& c : bad) {
        auto refused = ParseRunOptions(c.args);
        EXPECT_FALSE(refused) << c.args.back();
        // The whole message is compared, so a change to its wording must be made here too.
        EXPECT_EQ(refused.error, c.error) << c.args.back();
    }
}

} // namespace
