// The secret menu's extra-settings panel: the developer sign-in and sign-out
// against the local back end's accounts, the gating of every setting behind the
// sign-in, the preference resets and the settings it writes.
#include <gtest/gtest.h>

#include "../../catalogue/cataloguesession/SessionFixture.hpp"
#include "app/flows/developer/DevModeManager.hpp"
#include "app/flows/developer/SecretMenu.hpp"
#include "app/flows/developer/VersionTextExtraSettings.hpp"
#include "app/network/WebService.hpp"
#include "app/ui/screenframework/ScreenController.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "device/QualitySettings.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "files/Files.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"

namespace {

using namespace sessiontest;
using host::Json;
using Orlind::App::DevModeManager;
using Orlind::App::SecretMenu;
using Orlind::App::VersionTextExtraSettings;
using Wendle::Engine::PrefsKeys;

// Builds the secret menu and its panel as a small scene without a scene file, then works them as a
// user would: by clicks, typed text and button presses. Sessions, accounts and the back end come
// from SessionTest; the pointers to the widgets let the tests see what the panel shows.
class ExtraSettings : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Gives the preferences a file of this test's own, which StoredPrefs can read back as
        // text.
        host::Prefs::Open(appData.File("prefs.json"));
        host::SceneBuilder b("Interface");
        // Makes a child object with a RectTransform.
        auto object = [&](const std::string& name, host::SceneObject& parent) -> host::SceneObject& {
            auto& o = b.Object(name, &parent);
            b.Add<host::RectTransform>(o);
            return o;
        };
        auto& menuObject = b.Object("SecretMenu");
        auto& toggleObject = object("DevMode", menuObject);
        auto& devToggle = b.Add<host::Toggle>(toggleObject);
        auto& sprite = b.Add<Orlind::App::UI::SpriteStateToggle>(toggleObject, {{"toggle", host::RefTo(&devToggle)}});
        auto& panelObject = object("ExtraSettings", menuObject);
        // The menu refers to the panel's object, not to its component, so it can be added before
        // the panel component exists.
        auto& menu = b.Add<SecretMenu>(
            menuObject, {{"devModeToggle", host::RefTo(&sprite)}, {"extraSettingsPanel", host::RefTo(&panelObject)}});
        b.Add<Orlind::App::Screens::ScreenController>(menuObject, {{"ownedScreen", host::RefTo(&menu)}});
        // Collects a reference for each control; the panel component is added last, when this is
        // complete.
        Json fields = Json::object();
        // Adds a control on its own object under the panel and records it under the panel's field
        // name. T appears only in the result and cannot be deduced, so the calls have to name it
        // through operator().
        auto control = [&]<class T>(const char* field, const std::string& name) -> T& {
            auto& c = b.Add<T>(object(name, panelObject));
            fields[field] = host::RefTo(&c);
            return c;
        };
        pageSwipe = &control.template operator()<host::Toggle>("twoFingerPageSwipeToggle", "PageSwipe");
        menuReveal = &control.template operator()<host::Toggle>("twoFingerMenuRevealToggle", "MenuReveal");
        suggestions = &control.template operator()<host::InputField>("titleEndPageSuggestionCountInputField", "Count");
        manualHost = &control.template operator()<host::InputField>("manualHost", "Host");
        user = &control.template operator()<host::InputField>("firebaseUser", "Email");
        password = &control.template operator()<host::InputField>("firebaserPassword", "Password");
        // The field name doubles as object name and as key in buttons, which is how the tests find
        // a button.
        for (const char* field : {"clearCacheButton", "clearPlayerPrefsButton", "clearAllPlayerPrefsButton",
                                  "firebaseLoginButton", "firebaseSignOutButton"})
            buttons[field] = &control.template operator()<host::Button>(field, field);
        quality = &control.template operator()<host::Dropdown>("graphicsQualityDropdown", "Quality");
        header = &control.template operator()<host::RichTextLabel>("headerText", "Header");
        panel = &b.Add<VersionTextExtraSettings>(panelObject, fields);
        b.Build();
        // Runs one frame on the built scene before a test touches it.
        rt.Step();
        // The local references hide the members of the same name, hence this->.
        this->menu = &menu;
        this->devToggle = &devToggle;
    }
    void TearDown() override {
        // The preferences are static and outlive the fixture, so they are taken off the file in
        // appData before the fixture goes.
        host::Prefs::Open("");
        SessionTest::TearDown();
    }
    // Clicks the hidden spot as often as the menu demands, then switches the panel on if that
    // alone has not done so.
    void Open() {
        for (int i = 0; i < SecretMenu::clicksToActivate; ++i)
            menu->OnSecretClick();
        if (!panel->GetObject().ActiveSelf())
            panel->GetObject().SetActive(true);
    }
    // Types the address and the password and presses sign-in; runs the sign-in to
    // its end.
    void SignInWith(const std::string& email, const std::string& typed) {
        user->SetText(email);
        password->SetText(typed);
        buttons["firebaseLoginButton"]->Press();
        // Checked before any step runs: the progress text appears and the password is gone from
        // the field within the press itself.
        EXPECT_EQ(header->text, "Signing in...");
        EXPECT_EQ(password->Text(), "") << "the password leaves the field as it is sent";
        // The header text is the only sign of progress used here. The loop ends when it shows
        // neither progress text, or after 300 steps if the sign-in hangs, and the caller's checks
        // then fail. Changing either text in the panel needs the same change here, or the loop
        // ends too early.
        for (int i = 0; i < 300 && (header->text == "Signing in..." || header->text == "Loading your data..."); ++i)
            rt.Step();
    }
    // Looks at the parents too: a control that is switched on inside a hidden panel does not count
    // as shown.
    bool Shown(host::Component* c) const { return c->GetObject().ActiveInHierarchy(); }
    // The nine controls that need a sign-in. The address, password and sign-in button are left out
    // because they show in the opposite state.
    std::vector<host::Component*> SignedInControls() {
        return {pageSwipe,
                menuReveal,
                suggestions,
                manualHost,
                quality,
                buttons["clearCacheButton"],
                buttons["clearPlayerPrefsButton"],
                buttons["clearAllPlayerPrefsButton"],
                buttons["firebaseSignOutButton"]};
    }
    std::string StoredPrefs() {
        // Writes pending changes first, so the text searched is up to date.
        host::Prefs::Save();
        return host::files::ReadAll(appData.File("prefs.json")).value_or("");
    }

    // Lives as long as the fixture, so the search for the password in the log covers the failed
    // sign-in as well as the good one.
    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    SecretMenu* menu = nullptr;
    VersionTextExtraSettings* panel = nullptr;
    host::Toggle *devToggle = nullptr, *pageSwipe = nullptr, *menuReveal = nullptr;
    host::InputField *suggestions = nullptr, *manualHost = nullptr, *user = nullptr, *password = nullptr;
    std::map<std::string, host::Button*> buttons;
    host::Dropdown* quality = nullptr;
    host::RichTextLabel* header = nullptr;
};

TEST_F(ExtraSettings, AWrongPasswordChangesNothingASignInOpensTheSettingsAndSignOutClosesThem) {
    const std::string uid = Accounts::Get().devUid;
    // The user document marks this account as a developer, which the sign-in below has to pick up
    // from the back end.
    folder.WriteDocument("firebase-users/" + uid, {{"isDev", true}});
    Open();
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(header->text, "Hide Login Window");
    for (auto* c : SignedInControls())
        EXPECT_FALSE(Shown(c)) << c->GetObject().Name() << " needs a sign-in";
    EXPECT_TRUE(Shown(user) && Shown(password) && Shown(buttons["firebaseLoginButton"]));
    EXPECT_EQ(password->contentType, host::InputField::ContentType::Password);

    // Cleared first, so the check after the failed attempt shows what that attempt did.
    Session::SetReloadRequested(false);
    SignInWith(Accounts::DevEmail, "not the password");
    EXPECT_TRUE(log.Contains("The e-mail address or the password is wrong."));
    EXPECT_FALSE(backend->CurrentUser());
    EXPECT_FALSE(Session::ReloadRequested());
    EXPECT_EQ(header->text, "Hide Login Window");
    EXPECT_TRUE(Shown(buttons["firebaseLoginButton"])) << "the sign-in can be tried again";
    EXPECT_EQ(DevModeManager::FirebaseUsername(), Accounts::DevEmail) << "the address is remembered as typed";

    SignInWith(Accounts::DevEmail, Accounts::Password);
    ASSERT_TRUE(backend->CurrentUser());
    EXPECT_EQ(header->text, Accounts::DevEmail);
    EXPECT_TRUE(Session::IsDevModeAvailable()) << "the developer's catalogue and user document were loaded";
    EXPECT_TRUE(devToggle->GetObject().ActiveSelf()) << "the menu's switch shows now";
    for (auto* c : SignedInControls())
        EXPECT_TRUE(Shown(c)) << c->GetObject().Name();
    EXPECT_FALSE(Shown(user) || Shown(password) || Shown(buttons["firebaseLoginButton"]));
    // Read after both sign-ins, when the address has already been remembered, so the search shows
    // that the password was not stored along with it.
    const std::string stored = StoredPrefs();
    EXPECT_EQ(stored.find(Accounts::Password), std::string::npos) << "the password is never stored";
    EXPECT_EQ(log.Dump().find(Accounts::Password), std::string::npos) << "nor logged";

    // Turns the stored switch on directly. After signing out the mode is off although the stored
    // value is still 1, so the switch alone does not enable it: the sign-in counts too.
    host::Prefs::SetInt(Session::DevModeKey, 1);
    // Cleared again so that the request seen below comes from signing out and not from the sign-in
    // before it.
    Session::SetReloadRequested(false);
    buttons["firebaseSignOutButton"]->Press();
    EXPECT_FALSE(backend->CurrentUser());
    EXPECT_TRUE(Session::ReloadRequested());
    EXPECT_FALSE(Session::IsDevModeEnabled()) << "signing out ends developer mode";
    EXPECT_EQ(host::Prefs::GetInt(Session::DevModeKey, 0), 1) << "without touching the switch";
    EXPECT_FALSE(devToggle->GetObject().ActiveSelf());
    EXPECT_EQ(header->text, "Hide Login Window");
}

TEST_F(ExtraSettings, TheControlsWriteTheirSettingsAndTheResetsKeepOrDropDeveloperMode) {
    // Signs in through the base fixture rather than the panel, because this test is about the
    // settings.
    SignIn(true, true);
    Load();
    Session::SetIsDevModeEnabled(true);
    Open();
    ASSERT_TRUE(Shown(pageSwipe));

    pageSwipe->SetIsOn(true);
    // The switch is stored as a number of fingers: on gives 2, off gives 1, as the next control
    // shows. The default of 0 would reveal a value that was not written.
    EXPECT_EQ(host::Prefs::GetInt(PrefsKeys::PageSwipeFingerCountKey, 0), 2);
    menuReveal->SetIsOn(false);
    EXPECT_EQ(host::Prefs::GetInt("MenuRevealFingerCount", 0), 1);
    struct Count {
        const char* typed;
        // The rows build on each other through one preference. After "5", the empty text and
        // 99999999999, which is too large for an int, leave the 5 in place, and "x5" gives 5 as
        // well. A negative number is accepted.
        int stored;
    } counts[] = {{"5", 5}, {"x5", 5}, {"", 5}, {"99999999999", 5}, {"-1", -1}, {"3", 3}};
    for (auto& c : counts) {
        SCOPED_TRACE(c.typed);
        suggestions->SetText(c.typed);
        // Setting the text does not stand for the end of typing, so the event that makes the panel
        // store the value is raised by hand.
        suggestions->onEndEdit.Raise(suggestions->Text());
        EXPECT_EQ(host::Prefs::GetInt("TitleEndPageSuggestionCount", 0), c.stored);
    }
    EXPECT_EQ(quality->Options(), host::QualitySettings::Names());
    EXPECT_EQ(quality->Value(), host::QualitySettings::GetQualityLevel());
    // The index in the dropdown is the quality level itself, so choosing entry 0 sets level 0.
    quality->SetValue(0);
    EXPECT_EQ(host::QualitySettings::GetQualityLevel(), 0);
    manualHost->SetText("http://127.0.0.1:9/");
    manualHost->onEndEdit.Raise(manualHost->Text());
    EXPECT_EQ(Orlind::App::WebService::Host(), "http://127.0.0.1:9/");

    buttons["clearPlayerPrefsButton"]->Press();
    EXPECT_TRUE(Session::IsDevModeEnabled()) << "the reset that keeps developer mode";
    // Hiding and showing the panel makes it fill its controls from the preferences again, now with
    // the defaults: page swipe off, menu reveal on, two suggestions.
    panel->GetObject().SetActive(false);
    panel->GetObject().SetActive(true);
    EXPECT_FALSE(pageSwipe->IsOn());
    EXPECT_TRUE(menuReveal->IsOn());
    EXPECT_EQ(suggestions->Text(), "2");
    // Filling a control must not run the handler that stores its value, or merely opening the
    // panel would turn defaults into stored settings.
    EXPECT_FALSE(host::Prefs::HasKey(PrefsKeys::PageSwipeFingerCountKey)) << "showing the defaults writes nothing";

    buttons["clearAllPlayerPrefsButton"]->Press();
    EXPECT_FALSE(Session::IsDevModeEnabled());
    // The key itself is gone, which is more than a stored value of 0.
    EXPECT_FALSE(Session::HasIsDevModeEnabledKey());
}

} // namespace
