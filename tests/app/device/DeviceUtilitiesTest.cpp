/*
 * Sets screen, density, orientation and identifier on the static host::Device and checks what the
 * app's device utilities derive from them. The tables pair an input with its expected result, and
 * the utilities are asked again after each change, so an answer kept from an earlier row would
 * fail. The last test instead builds a small scene and follows a low-memory signal from the device
 * through a component to a subscriber. Device state is shared by the whole process, so each test
 * sets what it relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/device/DeviceIdentifierUtility.hpp"
#include "app/device/DeviceOrientationUtility.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "app/device/MemoryWatcher.hpp"
#include "device/Device.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace Orlind::App::Utility;
using host::Device;
using host::DeviceOrientation;
using host::ScreenOrientation;

namespace {

class DeviceUtilities : public ::testing::Test {
protected:
    // Googletest constructs the fixture anew for each test, so each one runs with its own runtime.
    host::Runtime runtime;
};

// The diagonal is the root of width² + height², divided by the density. For 1080 x 1920 that is
// about 2202.9 pixels, at 400 dpi 5.507 inches, a phone. For 360 x 480 it is 600 pixels: 100 dpi
// gives exactly 6.0 and still a phone, 99.9 dpi gives 6.006 and a tablet. The limit itself thus
// belongs to the phones.
TEST_F(DeviceUtilities, TheDeviceTypeFollowsTheScreenDiagonalAroundSixInches) {
    struct Case {
        int width, height;
        float dpi;
        DeviceType type;
    } cases[] = {
        {1080, 1920, 400, DeviceType::Phone},  // 5.5 in
        {1080, 1920, 300, DeviceType::Tablet}, // 7.3 in
        {1920, 1080, 400, DeviceType::Phone},  // the same screen held sideways
        {360, 480, 100, DeviceType::Phone},    // exactly 6.0 in
        {360, 480, 99.9f, DeviceType::Tablet}, // just above
        {360, 480, 100.1f, DeviceType::Phone}, // just below
        {1536, 2048, 264, DeviceType::Tablet}, // 9.7 in
        {720, 1280, 0, DeviceType::Tablet},    // no density reported: an infinite diagonal
    };
    for (auto& c : cases) {
        Device::SetScreen(c.width, c.height);
        Device::SetDpi(c.dpi);
        EXPECT_EQ(DeviceTypeUtility::GetDeviceType(), c.type) << c.width << "x" << c.height << " at " << c.dpi;
        // Both ways of asking have to follow the changed screen at once.
        EXPECT_EQ(DeviceTypeUtility::CurrentDeviceType(), c.type);
    }
    Device::SetScreen(1080, 1920);
    Device::SetDpi(400);
    EXPECT_NEAR(Device::ScreenDiagonalInches(), 5.507f, 0.001f);
    // A density of 0 must come out as infinity, not as an error or 0; that is what makes such a
    // screen a tablet in the table above.
    Device::SetDpi(0);
    EXPECT_TRUE(std::isinf(Device::ScreenDiagonalInches()));
}

// Values without a definite direction, AutoRotation and Unknown, simplify to portrait. A physical
// orientation that has no screen counterpart gives whatever fallback the caller passes.
TEST_F(DeviceUtilities, OrientationsSimplifyAndPhysicalOnesMapOntoScreenOnes) {
    struct Simplified {
        ScreenOrientation in;
        SimplifiedScreenOrientation out;
    } simplified[] = {
        {ScreenOrientation::Portrait, SimplifiedScreenOrientation::Portrait},
        {ScreenOrientation::PortraitUpsideDown, SimplifiedScreenOrientation::Portrait},
        {ScreenOrientation::LandscapeLeft, SimplifiedScreenOrientation::Landscape},
        {ScreenOrientation::Landscape, SimplifiedScreenOrientation::Landscape},
        {ScreenOrientation::LandscapeRight, SimplifiedScreenOrientation::Landscape},
        {ScreenOrientation::AutoRotation, SimplifiedScreenOrientation::Portrait},
        {ScreenOrientation::Unknown, SimplifiedScreenOrientation::Portrait},
    };
    for (auto& c : simplified)
        EXPECT_EQ(DeviceOrientationUtility::ToSimplified(c.in), c.out) << static_cast<int>(c.in);

    // AutoRotation is the result of no mapped row, so a returned fallback cannot be mistaken for a
    // real mapping.
    const auto fallback = ScreenOrientation::AutoRotation;
    struct Physical {
        DeviceOrientation in;
        ScreenOrientation out;
    } physical[] = {
        {DeviceOrientation::Portrait, ScreenOrientation::Portrait},
        {DeviceOrientation::PortraitUpsideDown, ScreenOrientation::PortraitUpsideDown},
        {DeviceOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft},
        {DeviceOrientation::LandscapeRight, ScreenOrientation::LandscapeRight},
        {DeviceOrientation::Unknown, fallback},
        {DeviceOrientation::FaceUp, fallback},
        {DeviceOrientation::FaceDown, fallback},
    };
    for (auto& c : physical) {
        EXPECT_EQ(DeviceOrientationUtility::ConvertToScreenOrientation(c.in, fallback), c.out)
            << static_cast<int>(c.in);
        // The same table also runs through the variant that reads the orientation from the device
        // instead of taking it as an argument.
        Device::SetOrientation(c.in);
        EXPECT_EQ(DeviceOrientationUtility::GetCurrentScreenOrientation(fallback), c.out) << static_cast<int>(c.in);
    }
}

// The text is hashed as UTF-16 code units that go alternately to two lanes, with a signed 32-bit
// result. In "a😀b" the units are a, high surrogate, low surrogate, b: the first lane takes a and
// the low surrogate, the second the high surrogate and b. The expected numbers pin the result,
// since any change to the hash would give a device another identifier.
TEST_F(DeviceUtilities, TheDeviceIdentifierIsTheTwoLaneHashOfThePlatformIdentifier) {
    struct Case {
        const char* text;
        int32_t hash;
    } cases[] = {
        {"abc", 1099313834},
        {"", 371857150},
        {"a", 372029373},   // one unit: the second lane keeps its start
        {"ab", 1093630535}, // one unit in each lane
        {"9f86d081884c7d659a2feaa0c55ad015", -1691736074},
        {"\u00e9", 372029253},               // é: one code unit
        {"Gr\u00fc\u00dfe", 714711043},      // Grüße
        {"\u65e5\u672c\u8a9e", -1377712661}, // 日本語: one unit each
        {"\U0001F600", 1126268081},          // 😀: a surrogate pair, one unit in each lane
        {"a\U0001F600b", -909217562},        // the pair split across the lanes
        {"\xff", 372001873},                 // not UTF-8: U+FFFD
    };
    for (auto& c : cases) {
        EXPECT_EQ(DeviceIdentifierUtility::Hash(c.text), c.hash) << c.text;
        Device::SetUniqueIdentifier(c.text);
        // The identifier is the signed hash in decimal, so a negative one keeps its minus sign.
        EXPECT_EQ(DeviceIdentifierUtility::GetDeviceIdentifier(), std::to_string(c.hash)) << c.text;
    }
    Device::SetUniqueIdentifier("9f86d081884c7d659a2feaa0c55ad015");
    EXPECT_EQ(DeviceIdentifierUtility::GetDeviceIdentifier(), "-1691736074");
}

TEST_F(DeviceUtilities, TheMemoryWatcherRelaysLowMemoryOnlyWhileEnabled) {
    host::Runtime& rt = runtime;
    int warnings = 0;
    MemoryWatcher::ReceivedMemoryWarning.Subscribe([&] { ++warnings; });
    host::SceneBuilder builder("Main");
    auto& object = builder.Object("Watcher");
    auto& watcher = builder.Add<MemoryWatcher>(object);
    builder.Build();

    Device::RaiseLowMemory();
    // The watcher works as soon as its scene is built, without being enabled explicitly.
    EXPECT_EQ(warnings, 1);
    watcher.SetEnabled(false);
    Device::RaiseLowMemory();
    EXPECT_EQ(warnings, 1);
    watcher.SetEnabled(true);
    Device::RaiseLowMemory();
    EXPECT_EQ(warnings, 2);
    host::Destroy(&object);
    // The destroyed watcher gets one step to go away before the signal is raised again.
    rt.Step();
    Device::RaiseLowMemory();
    EXPECT_EQ(warnings, 2);
    // The event is static and outlives the scene; a subscription left behind would call into a
    // destroyed component.
    EXPECT_FALSE(Device::lowMemory.HasSubscribers());
}

} // namespace
