#include "app/flows/developer/VersionTextExtraSettings.hpp"

#include <charconv>
#include <cstdint>

#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/flows/developer/DevModeManager.hpp"
#include "app/flows/developer/SecretMenu.hpp"
#include "app/flows/endpage/TitleEndPageSuggestionScreen.hpp"
#include "app/flows/intitle/TitleMenuRevealer.hpp"
#include "app/network/WebService.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "device/QualitySettings.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {
namespace {

using FirebaseIntegration::OrlindFirebase;
using Wendle::Engine::PrefsKeys;

void Show(host::Component* component, bool shown) {
    if (component)
        component->GetObject().SetActive(shown);
}

template <class T, class H>
host::EventToken Bind(host::Ref<T>& control, host::Ref<VersionTextExtraSettings> self, H handler) {
    host::EventToken token;
    if (auto* c = control.Get())
        token = c->onClick.Subscribe([self, handler] {
            if (auto* panel = self.Get())
                (panel->*handler)();
        });
    return token;
}

} // namespace

HOST_REGISTER_COMPONENT(VersionTextExtraSettings, "Orlind.App.VersionTextExtraSettings");

void VersionTextExtraSettings::Fields(host::FieldVisitor& v) {
    v.Field("twoFingerPageSwipeToggle", twoFingerPageSwipeToggle);
    v.Field("twoFingerMenuRevealToggle", twoFingerMenuRevealToggle);
    v.Field("titleEndPageSuggestionCountInputField", titleEndPageSuggestionCountInputField);
    v.Field("manualHost", manualHost);
    v.Field("firebaseUser", firebaseUser);
    v.Field("firebaserPassword", firebaserPassword);
    v.Field("clearCacheButton", clearCacheButton);
    v.Field("clearPlayerPrefsButton", clearPlayerPrefsButton);
    v.Field("clearAllPlayerPrefsButton", clearAllPlayerPrefsButton);
    v.Field("firebaseLoginButton", firebaseLoginButton);
    v.Field("firebaseSignOutButton", firebaseSignOutButton);
    v.Field("graphicsQualityDropdown", graphicsQualityDropdown);
    v.Field("headerText", headerText);
}

void VersionTextExtraSettings::Awake() {
    if (auto* user = firebaseUser.Get()) {
        user->SetTextWithoutNotify(DevModeManager::FirebaseUsername());
        userToken_ =
            user->onValueChanged.Subscribe([](const std::string& text) { DevModeManager::SetFirebaseUsername(text); });
    }
    // Masked whatever the scene says.
    if (auto* field = firebaserPassword.Get())
        field->contentType = host::InputField::ContentType::Password;
    ClearPassword();
}

void VersionTextExtraSettings::OnDestroy() {
    if (auto* user = firebaseUser.Get())
        user->onValueChanged.Unsubscribe(userToken_);
}

void VersionTextExtraSettings::OnEnable() {
    RefreshUIState();
    host::Ref<VersionTextExtraSettings> self(this);
    if (auto* t = twoFingerPageSwipeToggle.Get())
        pageSwipeToken_ = t->onValueChanged.Subscribe([self](bool on) {
            if (self)
                self->TwoFingerPageSwipeToggle_OnValueChanged(on);
        });
    if (auto* t = twoFingerMenuRevealToggle.Get())
        menuRevealToken_ = t->onValueChanged.Subscribe([self](bool on) {
            if (self)
                self->TwoFingerMenuRevealToggle_OnValueChanged(on);
        });
    if (auto* f = titleEndPageSuggestionCountInputField.Get())
        suggestionToken_ = f->onEndEdit.Subscribe([self](const std::string& text) {
            if (self)
                self->TitleEndPageSuggestionCountInputField_OnEndEdit(text);
        });
    if (auto* f = manualHost.Get())
        hostToken_ = f->onEndEdit.Subscribe([self](const std::string& text) {
            if (self)
                self->ManualHost_OnValueChanged(text);
        });
    if (auto* d = graphicsQualityDropdown.Get())
        qualityToken_ = d->onValueChanged.Subscribe([self](int index) {
            if (self)
                self->GraphicsQualityDropdown_OnValueChanged(index);
        });
    if (auto* b = clearCacheButton.Get())
        clearCacheToken_ = b->onClick.Subscribe([self] {
            // Clearing the cache is for a signed-in developer only, whatever shows.
            if (!self || !OrlindFirebase::IsSignedIn())
                return;
            if (auto* menu = self->GetObject().GetComponentInParent<SecretMenu>())
                menu->ClearCache();
        });
    clearPrefsToken_ = Bind(clearPlayerPrefsButton, self, &VersionTextExtraSettings::ClearPlayerPrefsButton_OnClick);
    clearAllPrefsToken_ =
        Bind(clearAllPlayerPrefsButton, self, &VersionTextExtraSettings::ClearAllPlayerPrefsButton_OnClick);
    loginToken_ = Bind(firebaseLoginButton, self, &VersionTextExtraSettings::SignInToFirebase);
    signOutToken_ = Bind(firebaseSignOutButton, self, &VersionTextExtraSettings::SignOutOfFirebase);
    UpdateFirebaseButtonsState();
}

void VersionTextExtraSettings::OnDisable() {
    if (auto* t = twoFingerPageSwipeToggle.Get())
        t->onValueChanged.Unsubscribe(pageSwipeToken_);
    if (auto* t = twoFingerMenuRevealToggle.Get())
        t->onValueChanged.Unsubscribe(menuRevealToken_);
    if (auto* f = titleEndPageSuggestionCountInputField.Get())
        f->onEndEdit.Unsubscribe(suggestionToken_);
    if (auto* f = manualHost.Get())
        f->onEndEdit.Unsubscribe(hostToken_);
    if (auto* d = graphicsQualityDropdown.Get())
        d->onValueChanged.Unsubscribe(qualityToken_);
    if (auto* b = clearCacheButton.Get())
        b->onClick.Unsubscribe(clearCacheToken_);
    if (auto* b = clearPlayerPrefsButton.Get())
        b->onClick.Unsubscribe(clearPrefsToken_);
    if (auto* b = clearAllPlayerPrefsButton.Get())
        b->onClick.Unsubscribe(clearAllPrefsToken_);
    if (auto* b = firebaseLoginButton.Get())
        b->onClick.Unsubscribe(loginToken_);
    if (auto* b = firebaseSignOutButton.Get())
        b->onClick.Unsubscribe(signOutToken_);
    // A password typed and never sent does not outlive the panel's showing.
    ClearPassword();
}

void VersionTextExtraSettings::ClearPassword() {
    if (auto* password = firebaserPassword.Get())
        password->SetTextWithoutNotify("");
}

void VersionTextExtraSettings::TwoFingerPageSwipeToggle_OnValueChanged(bool on) {
    host::Prefs::SetInt(PrefsKeys::PageSwipeFingerCountKey, on ? 2 : 1);
}

void VersionTextExtraSettings::TwoFingerMenuRevealToggle_OnValueChanged(bool on) {
    host::Prefs::SetInt(TitleMenuRevealer::MenuRevealFingerCountKey, on ? 2 : 1);
}

void VersionTextExtraSettings::TitleEndPageSuggestionCountInputField_OnEndEdit(const std::string& text) {
    int32_t count = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, count);
    if (error != std::errc() || at != end || text.empty())
        return;
    host::Prefs::SetInt(TitleEndPageSuggestionScreen::SuggestionCountKey, count);
}

void VersionTextExtraSettings::ClearPlayerPrefsButton_OnClick() {
    const bool devMode = Session::IsDevModeEnabled();
    host::Prefs::DeleteAll();
    Session::SetIsDevModeEnabled(devMode);
    RefreshUIState();
}

void VersionTextExtraSettings::ClearAllPlayerPrefsButton_OnClick() {
    host::Prefs::DeleteAll();
    RefreshUIState();
}

void VersionTextExtraSettings::GraphicsQualityDropdown_OnValueChanged(int index) {
    host::QualitySettings::SetQualityLevel(index, true);
}

void VersionTextExtraSettings::ManualHost_OnValueChanged(const std::string& text) {
    host::Prefs::SetString(WebService::HostKey, text);
}

void VersionTextExtraSettings::RefreshUIState() {
    if (auto* t = twoFingerPageSwipeToggle.Get())
        t->SetIsOnWithoutNotify(
            host::Prefs::GetInt(PrefsKeys::PageSwipeFingerCountKey, PrefsKeys::PageSwipeFingerCountDefault) == 2);
    if (auto* t = twoFingerMenuRevealToggle.Get())
        t->SetIsOnWithoutNotify(host::Prefs::GetInt(TitleMenuRevealer::MenuRevealFingerCountKey,
                                                    TitleMenuRevealer::MenuRevealFingerCountDefault) == 2);
    if (auto* f = titleEndPageSuggestionCountInputField.Get())
        f->SetTextWithoutNotify(std::to_string(host::Prefs::GetInt(
            TitleEndPageSuggestionScreen::SuggestionCountKey, TitleEndPageSuggestionScreen::SuggestionCountDefault)));
    if (auto* d = graphicsQualityDropdown.Get()) {
        d->ClearOptions();
        d->AddOptions(host::QualitySettings::Names());
        d->SetValueWithoutNotify(host::QualitySettings::GetQualityLevel());
    }
    if (auto* f = manualHost.Get())
        f->SetTextWithoutNotify(WebService::Host());
}

void VersionTextExtraSettings::UpdateFirebaseButtonsState() {
    const bool signedIn = OrlindFirebase::IsSignedIn();
    for (host::Component* c : std::initializer_list<host::Component*>{firebaseUser.Get(), firebaserPassword.Get(),
                                                                      firebaseLoginButton.Get()})
        Show(c, !signedIn);
    // Every control that changes what the app holds needs a signed-in account.
    for (host::Component* c : std::initializer_list<host::Component*>{
             firebaseSignOutButton.Get(), clearPlayerPrefsButton.Get(), graphicsQualityDropdown.Get(),
             clearCacheButton.Get(), clearAllPlayerPrefsButton.Get(), manualHost.Get(), twoFingerPageSwipeToggle.Get(),
             twoFingerMenuRevealToggle.Get(), titleEndPageSuggestionCountInputField.Get()})
        Show(c, signedIn);
    if (auto* header = headerText.Get()) {
        auto user = OrlindFirebase::auth().CurrentUser();
        header->SetText(user ? user->email : std::string(HideLoginWindowText));
    }
}

void VersionTextExtraSettings::SignInToFirebase() {
    auto task = SignIntoFirebaseAsync();
    (void)task;
}

host::Task<void> VersionTextExtraSettings::SignIntoFirebaseAsync() {
    host::Ref<VersionTextExtraSettings> self(this);
    Show(firebaseLoginButton.Get(), false);
    if (auto* header = headerText.Get())
        header->SetText(SigningInText);
    // The password leaves the field as it is sent: it is never kept, logged or
    // stored.
    std::string password;
    if (auto* field = firebaserPassword.Get())
        password = field->Text();
    ClearPassword();
    try {
        auto signIn =
            OrlindFirebase::auth().SignInWithEmailAndPasswordAsync(DevModeManager::FirebaseUsername(), password);
        std::fill(password.begin(), password.end(), '\0');
        password.clear();
        host::cloud::User user = co_await signIn;
        if (auto* panel = self.Get(); panel && panel->headerText)
            panel->headerText->SetText(LoadingText);
        Session::SetReloadRequested(true);
        co_await Session::LoadFirebaseData();
        AfterAccountChange(self);
        OrlindFirebaseAnalyticsEngine::SetDevMode(user, Session::IsDevModeAvailable());
    } catch (const std::exception& e) {
        host::Log::Exception(e, "Developer sign-in");
    }
    std::fill(password.begin(), password.end(), '\0');
    if (auto* panel = self.Get())
        panel->UpdateFirebaseButtonsState();
}

void VersionTextExtraSettings::SignOutOfFirebase() {
    OrlindFirebase::auth().SignOut();
    Session::SetReloadRequested(true);
    UpdateFirebaseButtonsState();
    AfterAccountChange(host::Ref<VersionTextExtraSettings>(this));
}

void VersionTextExtraSettings::AfterAccountChange(host::Ref<VersionTextExtraSettings> self) {
    if (auto* panel = self.Get())
        if (auto* menu = panel->GetObject().GetComponentInParent<SecretMenu>())
            menu->OnDevModeUpdated();
    if (dynamic_cast<Screens::CollectionScreen*>(Screens::ScreenBase::ActiveScreen()))
        Screens::ScreenNavigation::GoToCollection();
}

} // namespace Orlind::App
