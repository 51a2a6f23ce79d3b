/*
 * Wires the buttons of the settings screen and decides which optional rows show. Enabling
 * subscribes the two back buttons and the info button and sets the rows from the current device
 * and session state; disabling unsubscribes the same three. Both back buttons share one handler
 * that leads to the collection.
 */
#include "app/screens/SettingsScreen.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/themes/DarkModeSettings.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SettingsScreen, "SettingsScreen");

namespace {
// Subscribes a member function to a button's click and returns the token needed to end it. A
// button that is not set gives an empty token, and Unsubscribe skips that button in the same way.
host::EventToken OnClick(const host::Ref<host::Button>& button, host::Ref<SettingsScreen> self,
                         void (SettingsScreen::*handler)()) {
    auto* b = button.Get();
    if (!b)
        return {};
    // The lambda keeps the Ref, not a raw pointer, and resolves it at each click, so a screen that
    // is gone is not called.
    return b->onClick.Subscribe([self, handler] {
        if (auto* screen = self.Get())
            (screen->*handler)();
    });
}

void Unsubscribe(const host::Ref<host::Button>& button, host::EventToken& token) {
    if (auto* b = button.Get())
        b->onClick.Unsubscribe(token);
}
} // namespace

void SettingsScreen::Fields(host::FieldVisitor& v) {
    v.Field("backButton", backButton);
    v.Field("secondaryBackButton", secondaryBackButton);
    v.Field("showInfoButton", showInfoButton);
    v.Field("darkModSwitcher", darkModSwitcher);
    v.Field("autoPlayFeature", autoPlayFeature);
}

void SettingsScreen::OnScreenEnabled() {
    host::Ref<SettingsScreen> self(this);
    backToken_ = OnClick(backButton, self, &SettingsScreen::OnBackClicked);
    secondaryBackToken_ = OnClick(secondaryBackButton, self, &SettingsScreen::OnBackClicked);
    infoToken_ = OnClick(showInfoButton, self, &SettingsScreen::ShowInfo);
    // The app's own switch shows only where the system offers no dark mode setting.
    if (auto* row = darkModSwitcher.Get())
        row->SetActive(!DarkModeSettings::OSHasDarkmodeSetting());
    // Read at each enabling, so a change of developer mode shows the next time the screen opens.
    if (auto* row = autoPlayFeature.Get())
        row->SetActive(Session::IsDevModeEnabled());
}

void SettingsScreen::OnScreenDisabled() {
    Unsubscribe(backButton, backToken_);
    Unsubscribe(secondaryBackButton, secondaryBackToken_);
    Unsubscribe(showInfoButton, infoToken_);
}

void SettingsScreen::OnBackClicked() {
    UISoundPlayer::Play(UISoundPlayer::Category::GoBackToLibrary);
    ScreenNavigation::GoToCollection();
}

void SettingsScreen::ShowInfo() {
    // Set before the flow starts, so that the intro already opens in portrait.
    Orientation::DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::Portrait);
    IntroInformation::DoIntroFlow([](IntroInformation::Reason reason) {
        if (reason == IntroInformation::Reason::OverlayCollectionClicked) {
            ScreenNavigation::GoToCollection();
            return;
        }
        // The screen is looked up when the intro closes instead of being captured at the click,
        // since it may have gone by then.
        if (auto* settings = SettingsScreen::Instance())
            settings->GoTo();
    });
}

void SettingsScreen::DisableAutoPlayFeature() {
    // Lasts until the next OnScreenEnabled, which sets the row from developer mode again.
    if (auto* row = autoPlayFeature.Get())
        row->SetActive(false);
}

} // namespace Orlind::App::Screens
