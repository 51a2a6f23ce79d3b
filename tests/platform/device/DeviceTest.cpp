/*
 * Tests device state that is tied to a runtime: the identifier, the shape of the screen and the
 * opened addresses. The identifier is also kept in a file in the app data folder and so survives a
 * new runtime, while the list of opened addresses starts empty again. The tests replace the
 * runtime to imitate a new start of the app, and step it to let a delayed rotation arrive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "device/Device.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"

using host::Device;

namespace {

class DeviceIdentifier : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // A restart of the app (a new runtime): the device forgets what it read, the app data folder stays unless
    // another is given.
    void Restart(std::optional<std::string> appData = std::nullopt) {
        runtime.reset();
        runtime.emplace();
        // An empty string counts as given: Restart("") runs without an app data folder, while
        // Restart() takes the fixture's.
        Device::SetAppDataFolder(appData.value_or(folder.Path()));
    }
    // The text (none) keeps an absent file apart from an empty one in the comparisons.
    std::string Stored() const { return host::files::ReadAll(folder.File("device-identifier")).value_or("(none)"); }

    cloudtest::CloudTestFolder folder;
    // Optional, so that a test can end one runtime and begin another; declared after the folder,
    // so it is destroyed first.
    std::optional<host::Runtime> runtime;
};

TEST_F(DeviceIdentifier, IsGeneratedOnceAndKeptAcrossRuns) {
    std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // The file holds the identifier and a line end, which reading has to strip again.
    EXPECT_EQ(Stored(), id + "\n");
    Restart();
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // Another device (another app data folder) gets another identifier.
    cloudtest::CloudTestFolder other;
    Restart(other.Path());
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceIdentifier, AnUnreadableFileIsReplacedAndASetValueWins) {
    // An empty file, a bare line end, and a text with a space or a tab inside do not count as
    // identifiers.
    for (const char* bad : {"", "\n", "two words\n", "tab\there"}) {
        folder.Write("device-identifier", bad);
        // The identifier is remembered for the run, so new file content takes effect only after a
        // restart.
        Restart();
        host::LogCapture log;
        std::string id = Device::UniqueIdentifier();
        EXPECT_EQ(id.size(), 32u) << bad;
        EXPECT_EQ(Stored(), id + "\n");
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "a new identifier is made")) << log.Dump();
    }
    // A stored identifier need not be 32 hex digits, and a line end of two characters is trimmed
    // as well.
    folder.Write("device-identifier", "kept-by-the-platform\r\n");
    Restart();
    EXPECT_EQ(Device::UniqueIdentifier(), "kept-by-the-platform");

    Device::SetUniqueIdentifier("set-by-a-test");
    EXPECT_EQ(Device::UniqueIdentifier(), "set-by-a-test");
    // A set value does not reach the file, which keeps its text down to the line end.
    EXPECT_EQ(Stored(), "kept-by-the-platform\r\n");
}

TEST_F(DeviceIdentifier, WithoutAnAppDataFolderItStaysTheSameForTheRun) {
    Restart("");
    std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_FALSE(std::filesystem::exists(folder.File("device-identifier")));
}

} // namespace

namespace {

// A rotation to the other shape swaps width and height on a later frame; one that keeps the shape changes
// nothing; a second change before the swap arrived is folded into it.
TEST(ScreenOrientation, TheNewShapeArrivesOnALaterFrame) {
    host::Runtime runtime;
    Device::SetScreen(1080, 1920);
    Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    // Lets the first orientation settle, so that the rotation below is the only change under way.
    runtime.Step();
    EXPECT_EQ(Device::ScreenWidth(), 1080);

    Device::SetScreenOrientation(host::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Device::CurrentScreenOrientation(), host::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Device::ScreenWidth(), 1080); // not yet
    runtime.Step();
    EXPECT_EQ(Device::ScreenWidth(), 1920);
    EXPECT_EQ(Device::ScreenHeight(), 1080);

    // From landscape to landscape the shape stays 1920 by 1080, so two frames bring no swap.
    Device::SetScreenOrientation(host::ScreenOrientation::LandscapeRight);
    runtime.StepFrames(2);
    EXPECT_EQ(Device::ScreenWidth(), 1920);

    // Both calls come before the next step. A swap begun for Portrait and not taken back would
    // leave the width at 1080.
    Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    Device::SetScreenOrientation(host::ScreenOrientation::LandscapeLeft);
    runtime.StepFrames(2);
    EXPECT_EQ(Device::ScreenWidth(), 1920);
}

} // namespace

TEST(ExternalAddresses, AreRecordedInOrderAndAnnouncedForTheRuntimeOnly) {
    {
        // The inner scope ends this runtime before the next one starts.
        host::Runtime runtime;
        std::vector<std::string> announced;
        Device::URLOpened().Subscribe([&](const std::string& a) { announced.push_back(a); });
        Device::OpenURL("market://details?id=com.example.books");
        Device::OpenURL("https://feedback.example/?from=app&lang=de");
        const std::vector<std::string> expected{"market://details?id=com.example.books",
                                                "https://feedback.example/?from=app&lang=de"};
        EXPECT_EQ(Device::OpenedURLs(), expected);
        EXPECT_EQ(announced, expected);
    }
    host::Runtime next;
    EXPECT_TRUE(Device::OpenedURLs().empty()) << "a new runtime has opened nothing";
}
