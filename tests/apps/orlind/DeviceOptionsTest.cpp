/*
 * Parses run options, applies them to the emulated device and reads the result back through the
 * static host::Device calls. Those calls need a live Runtime, which the fixture holds and replaces
 * before each row of the table, so no row sees values set by the one before. The second test stops
 * at the parser: a refused option gives a false result that carries the exact usage message.
 */
#include <gtest/gtest.h>

#include <optional>

#include "apps/orlind/Options.hpp"
#include "device/Device.hpp"
#include "runtime/Runtime.hpp"

namespace {

class DeviceOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new runtime: the device with its defaults.
    void Fresh() {
        // The old runtime is gone before the next is built, so two never exist at once.
        runtime.reset();
        runtime.emplace();
    }
    std::optional<host::Runtime> runtime;
};

TEST_F(DeviceOptionsTest, TheScreenOptionsSetTheDevice) {
    // The orientation option turns the size only when it disagrees with it: 1080x1920 with
    // landscape becomes 1920x1080, while 800x600 is already wide and stays. Without that option a
    // tall size is kept and the screen orientation remains LandscapeLeft. Rows that leave out an
    // option show the defaults, 1920x1080 at 440 dpi.
    struct Case {
        std::vector<std::string> args;
        int width, height;
        float dpi;
        host::ScreenOrientation orientation;
    } cases[] = {
        {{"--screen", "1080x1920", "--dpi", "400"}, 1080, 1920, 400, host::ScreenOrientation::LandscapeLeft},
        {{"--screen", "1080x1920", "--orientation", "landscape"},
         1920,
         1080,
         440,
         host::ScreenOrientation::LandscapeLeft},
        {{"--orientation", "portrait"}, 1080, 1920, 440, host::ScreenOrientation::Portrait},
        {{"--screen", "800x600", "--orientation", "landscape", "--dpi", "0"},
         800,
         600,
         0,
         host::ScreenOrientation::LandscapeLeft},
        {{"--dpi", "326.5"}, 1920, 1080, 326.5f, host::ScreenOrientation::LandscapeLeft},
    };
    for (auto& c : cases) {
        Fresh();
        auto parsed = ParseRunOptions(c.args);
        ASSERT_TRUE(parsed) << parsed.error;
        const RunOptions& o = *parsed;
        ApplyDeviceOptions(o.device);
        EXPECT_EQ(host::Device::ScreenWidth(), c.width) << c.args[0];
        EXPECT_EQ(host::Device::ScreenHeight(), c.height) << c.args[0];
        // Exact comparison works here because 326.5 and the whole numbers have exact float values.
        EXPECT_EQ(host::Device::Dpi(), c.dpi) << c.args[0];
        EXPECT_EQ(host::Device::CurrentScreenOrientation(), c.orientation) << c.args[0];
    }
    // The device's own orientation is a separate value from the screen's. It is read after the
    // last row, which sets only the density.
    EXPECT_EQ(host::Device::Orientation(), host::DeviceOrientation::LandscapeLeft);
}

TEST_F(DeviceOptionsTest, BadScreenOptionsAreUsageErrors) {
    // A missing value has its own general message; a value that is present but wrong gets the
    // option's message. The size 99999999999x2 is well formed but too large for a 32-bit int. A
    // density of -1 is refused, whereas 0 is accepted as "none reported".
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--screen"}, "option --screen needs a value"},
        {{"--screen", "1080"}, "--screen needs a size in pixels such as 1080x1920"},
        {{"--screen", "0x1920"}, "--screen needs a size in pixels such as 1080x1920"},
        {{"--screen", "-5x10"}, "--screen needs a size in pixels such as 1080x1920"},
        {{"--screen", "1080x"}, "--screen needs a size in pixels such as 1080x1920"},
        {{"--screen", "99999999999x2"}, "--screen needs a size in pixels such as 1080x1920"},
        {{"--dpi", "-1"}, "--dpi needs a density in dots per inch (0: none reported)"},
        {{"--dpi", "inf"}, "--dpi needs a density in dots per inch (0: none reported)"},
        {{"--dpi", "many"}, "--dpi needs a density in dots per inch (0: none reported)"},
        {{"--orientation", "sideways"}, "--orientation is portrait or landscape"},
    };
    for (auto& c : bad) {
        auto refused = ParseRunOptions(c.args);
        // The last argument names the row in a failure: the bad value, or the option itself where
        // the value is missing.
        EXPECT_FALSE(refused) << c.args.back();
        EXPECT_EQ(refused.error, c.error) << c.args.back();
    }
}

} // namespace
