// The settings screen's rows by mode: dark mode always (the system setting is never read here), auto-play
// only in developer mode, and hidden again when the secret menu leaves it.
#include <gtest/gtest.h>

#include "../catalogue/cataloguesession/SessionFixture.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "scenes/SceneFile.hpp"

namespace {

using Orlind::App::Session;
using Orlind::App::Screens::SettingsScreen;

class SettingsRows : public sessiontest::SessionTest {};

TEST_F(SettingsRows, TheAutoPlayRowShowsOnlyInDeveloperMode) {
    host::SceneBuilder b("Settings");
    auto& root = b.Object("SettingsScreen");
    auto& autoPlay = b.Object("AutoPlay", &root);
    auto& darkMode = b.Object("DarkMode", &root, false);
    auto& screen = b.Add<SettingsScreen>(root);
    screen.autoPlayFeature = host::Ref<host::SceneObject>(&autoPlay);
    screen.darkModSwitcher = host::Ref<host::SceneObject>(&darkMode);
    b.Build();

    screen.OnScreenEnabled();
    EXPECT_FALSE(autoPlay.ActiveSelf());
    EXPECT_TRUE(darkMode.ActiveSelf());
    screen.OnScreenDisabled();

    SignIn(true, true);
    Session::SetIsDevModeEnabled(true);
    Load();
    ASSERT_TRUE(Session::IsDevModeEnabled());
    screen.OnScreenEnabled();
    EXPECT_TRUE(autoPlay.ActiveSelf());
    screen.DisableAutoPlayFeature();
    EXPECT_FALSE(autoPlay.ActiveSelf());
    screen.OnScreenDisabled();
}

} // namespace
