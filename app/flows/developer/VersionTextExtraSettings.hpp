#pragma once
#include <string>

#include "cloud/User.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Dropdown.hpp"
#include "ui/widgets/InputField.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Toggle.hpp"

namespace Orlind::App {

// The secret menu's extra-settings panel: the developer sign-in and sign-out
// and, for a signed-in account, the gesture and end-page settings, the graphics
// quality, the preference resets, the web-service host and the cache clearing.
// Signed out, it shows only the e-mail and password fields and the sign-in
// button. The password is never stored or logged: it stays in the masked field
// until the sign-in is sent, and the field is emptied with every attempt and
// whenever the panel closes.
class VersionTextExtraSettings : public host::Component {
public:
    static constexpr const char* HideLoginWindowText = "Hide Login Window";
    static constexpr const char* SigningInText = "Signing in...";
    static constexpr const char* LoadingText = "Loading your data...";

    host::Ref<host::Toggle> twoFingerPageSwipeToggle;
    host::Ref<host::Toggle> twoFingerMenuRevealToggle;
    host::Ref<host::InputField> titleEndPageSuggestionCountInputField;
    host::Ref<host::InputField> manualHost;
    host::Ref<host::InputField> firebaseUser;
    host::Ref<host::InputField> firebaserPassword;
    host::Ref<host::Button> clearCacheButton;
    host::Ref<host::Button> clearPlayerPrefsButton;
    host::Ref<host::Button> clearAllPlayerPrefsButton;
    host::Ref<host::Button> firebaseLoginButton;
    host::Ref<host::Button> firebaseSignOutButton;
    host::Ref<host::Dropdown> graphicsQualityDropdown;
    host::Ref<host::RichTextLabel> headerText;

    void Fields(host::FieldVisitor& v) override;

    void TwoFingerPageSwipeToggle_OnValueChanged(bool on);
    void TwoFingerMenuRevealToggle_OnValueChanged(bool on);
    void TitleEndPageSuggestionCountInputField_OnEndEdit(const std::string& text);
    void ClearPlayerPrefsButton_OnClick();
    void ClearAllPlayerPrefsButton_OnClick();
    void GraphicsQualityDropdown_OnValueChanged(int index);
    void ManualHost_OnValueChanged(const std::string& text);

    void RefreshUIState();
    void UpdateFirebaseButtonsState();
    void SignInToFirebase();
    host::Task<void> SignIntoFirebaseAsync();
    void SignOutOfFirebase();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ClearPassword();
    // A signed-in user: the containing menu's developer switch, and the
    // collection rebuilt when it shows.
    static void AfterAccountChange(host::Ref<VersionTextExtraSettings> self);

    host::EventToken userToken_;
    host::EventToken pageSwipeToken_, menuRevealToken_, suggestionToken_, hostToken_, qualityToken_;
    host::EventToken clearCacheToken_, clearPrefsToken_, clearAllPrefsToken_, loginToken_, signOutToken_;
};

} // namespace Orlind::App
