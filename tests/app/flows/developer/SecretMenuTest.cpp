// The secret menu: opened by the fifth activator click across screens, gated by the sign-in, the
// developer-mode switch and the cache clearing in its order.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../catalogue/cataloguesession/SessionFixture.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/device/DeviceIdentifierUtility.hpp"
#include "app/flows/developer/DevModeManager.hpp"
#include "app/flows/developer/EnableElementsInDevMode.hpp"
#include "app/flows/developer/SecretMenu.hpp"
#include "app/flows/developer/SecretMenuActivatorButton.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/ui/screenframework/ScreenController.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "bundles/BundleCache.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Toggle.hpp"

namespace {

using namespace sessiontest;
using host::Json;
using Orlind::App::DevModeManager;
using Orlind::App::EnableElementsInDevMode;
using Orlind::App::SecretMenu;
using Orlind::App::SecretMenuActivatorButton;
using Hinting = Wendle::Engine::PrefsKeys::Hinting;

// The fixture builds one scene with the menu under a ScreenController and two activator buttons in
// a separate branch, then keeps plain pointers to the parts the tests press or read. The click
// count is reached through static functions of SecretMenu, not through an activator, so a test can
// begin on one button and finish on the other. Tests that need an account sign in before the fifth
// click, because what the menu offers depends on the account.
class SecretMenuTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        host::Device::SetAppDataFolder(appData.Path());
        host::SceneBuilder b("Interface");
        auto label = [&](const std::string& name, host::SceneObject& parent) -> host::RichTextLabel& {
            auto& o = b.Object(name, &parent);
            b.Add<host::RectTransform>(o);
            return b.Add<host::RichTextLabel>(o);
        };
        auto button = [&](const std::string& name, host::SceneObject& parent) -> host::Button& {
            auto& o = b.Object(name, &parent);
            b.Add<host::RectTransform>(o);
            return b.Add<host::Button>(o);
        };
        auto& root = b.Object("SecretMenuRoot");
        auto& menuObject = b.Object("SecretMenu", &root);
        auto& text = label("Label", menuObject);
        auto& device = label("DeviceId", menuObject);
        auto& toggleObject = b.Object("DevMode", &menuObject);
        auto& toggle = b.Add<host::Toggle>(toggleObject);
        auto& sprite = b.Add<Orlind::App::UI::SpriteStateToggle>(toggleObject, {{"toggle", host::RefTo(&toggle)}});
        auto& clear = button("ClearCache", menuObject);
        auto& clearText = label("Text", clear.GetObject());
        auto& extra = button("ExtraSettings", menuObject);
        auto& panel = b.Object("Panel", &menuObject);
        auto& close = button("Close", menuObject);
        // The fields are wired by name to parts built above, so those must exist before this call.
        // The extra-settings button and panel are passed as scene objects, while the labels, the
        // toggle and the other buttons are passed as components.
        auto& menu = b.Add<SecretMenu>(menuObject, {{"label", host::RefTo(&text)},
                                                    {"deviceId", host::RefTo(&device)},
                                                    {"devModeToggle", host::RefTo(&sprite)},
                                                    {"clearCacheText", host::RefTo(&clearText)},
                                                    {"clearCacheButton", host::RefTo(&clear)},
                                                    {"extraSettingsButton", host::RefTo(&extra.GetObject())},
                                                    {"extraSettingsPanel", host::RefTo(&panel)},
                                                    {"closeButton", host::RefTo(&close)}});
        b.Add<Orlind::App::Screens::ScreenController>(root, {{"ownedScreen", host::RefTo(&menu)}});
        auto& screens = b.Object("Screens");
        for (const char* name : {"OnCollection", "OnSettings"}) {
            auto& activator = button(name, screens);
            // The activator sits on the same object as its Button and gets no field here. Click
            // goes through secretMenuButton, so that pointer has to be set by the time of the
            // first press.
            activators.push_back(&b.Add<SecretMenuActivatorButton>(activator.GetObject()));
        }
        b.Build();
        rt.Step();
        // The locals menu, clearText, panel and toggle hide the members of the same name, hence
        // this->. The members do not own what they point to: once a test destroys an object, its
        // pointer must not be used again.
        this->menu = &menu;
        clearButton = &clear;
        this->clearText = &clearText;
        this->panel = &panel;
        this->toggle = &toggle;
    }
    // The activator index follows the loop in SetUp: 0 is OnCollection, 1 is OnSettings. There is
    // no bounds check.
    void Click(int times, int activator = 0) {
        for (int i = 0; i < times; ++i)
            activators[activator]->secretMenuButton->Press();
    }
    // ActiveInHierarchy also needs the parents to be active, which is what being on screen means.
    // The helper below reads the toggle's own flag instead, so its answer says whether the menu
    // offers the switch.
    bool Shown() const { return menu->GetObject().ActiveInHierarchy(); }
    bool DevModeToggleShown() const { return toggle->GetObject().ActiveSelf(); }
    void SignInAsDeveloper() {
        SignIn(true, true);
        // Requested before Load, so that the catalogue is fetched for the new account even if the
        // test has loaded one already. Tests that check the flag later set it to false first.
        Session::SetReloadRequested(true);
        Load();
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    SecretMenu* menu = nullptr;
    host::Button* clearButton = nullptr;
    host::RichTextLabel* clearText = nullptr;
    host::SceneObject* panel = nullptr;
    host::Toggle* toggle = nullptr;
    std::vector<SecretMenuActivatorButton*> activators;
};

TEST_F(SecretMenuTest, TheFifthClickOpensItOnAnyScreenAndNotBefore) {
    Click(4);
    EXPECT_FALSE(Shown());
    // The collection screen's activator goes with its screen; the count stays for the next screen's.
    host::Destroy(&activators[0]->GetObject());
    // The first activator is gone after this step, so the fifth click can only come from the
    // second: 4 + 1 = 5.
    rt.Step();
    Click(1, 1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(SecretMenu::Clicks(), 0) << "showing the menu starts the count again";
    EXPECT_EQ(menu->label->text, "Engine 1.33.20 (95ff24b)\n\nGraphics: OpenGLES3 (Tier3)");
    EXPECT_EQ(menu->deviceId->text, Orlind::App::Utility::DeviceIdentifierUtility::GetDeviceIdentifier());
    EXPECT_EQ(clearText->text, "Clear Cache");

    menu->OnCloseClick();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(panel->ActiveSelf());
    // Four clicks, a close and four more make eight presses. Without the reset on closing, the
    // first press after it would be the fifth and open the menu.
    Click(4, 1);
    menu->OnCloseClick();
    Click(4, 1);
    EXPECT_FALSE(Shown()) << "closing starts the count again";
}

TEST_F(SecretMenuTest, SignedOutItShowsOnlyTheDiagnosticsAndTheSignIn) {
    activators[1]->isLoginRequiredToView = true;
    // Nine presses are well past the five needed, yet they count nothing. The five on the other
    // activator then open the menu, so the sign-in requirement belongs to the single button and
    // not to the menu.
    Click(9, 1);
    EXPECT_EQ(SecretMenu::Clicks(), 0) << "an activator that needs a sign-in counts nothing while signed out";
    Click(5);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(panel->ActiveSelf()) << "the sign-in panel opens with the menu";
    EXPECT_FALSE(DevModeToggleShown());
    EXPECT_FALSE(clearButton->GetObject().ActiveSelf());
    // The button's object is inactive here, so the event is raised directly instead of pressing.
    // The missing log line then shows that no clearing is bound, not merely that the button is
    // hidden.
    clearButton->onClick.Raise();
    EXPECT_FALSE(log.Contains("Cache clear succesful")) << "signed out, Clear Cache is bound to nothing";
}

TEST_F(SecretMenuTest, WithoutAMenuClicksAreIgnored) {
    // The parent is the root that carries the ScreenController, so menu and controller go together
    // while the activators stay. From here on the fixture's menu pointers are dangling, and only
    // the static functions are used.
    host::Destroy(menu->GetObject().Parent());
    rt.Step();
    Click(5, 1);
    EXPECT_EQ(SecretMenu::Clicks(), 0);
    EXPECT_EQ(SecretMenu::Instance(), nullptr);
}

TEST_F(SecretMenuTest, DeveloperModeSwitchesOnlyWhereAvailableAndEndsAutoPlay) {
    SignIn(false, false);
    Load();
    Click(5);
    EXPECT_FALSE(DevModeToggleShown()) << "an account without developer rights gets no switch";
    // The switch is hidden, so the handler is called directly: the rights must be checked in the
    // handler too, not just by hiding the toggle.
    menu->OnDevModeChange(true);
    EXPECT_NE(host::Prefs::GetInt(Session::DevModeKey, 0), 1) << "nor is the stored switch turned on";
    // Closing sets the count back, so the five clicks after the new sign-in open the menu afresh
    // and let it look at the developer account.
    menu->OnCloseClick();

    backend->SignOut();
    SignInAsDeveloper();
    Click(5);
    ASSERT_TRUE(DevModeToggleShown());
    EXPECT_FALSE(toggle->IsOn());
    // Both directions are tried, and each pass first sets auto play to 1 and clears the reload
    // request, so the checks see this switch's effect and not what the previous pass left.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        host::Prefs::SetInt(Wendle::Engine::PrefsKeys::AutoPlayKey, 1);
        Session::SetReloadRequested(false);
        toggle->SetIsOn(on);
        EXPECT_EQ(Session::IsDevModeEnabled(), on);
        EXPECT_TRUE(Session::ReloadRequested()) << "the next catalogue access loads the wanted environment";
        // The default is 1, so a missing key would fail: the switch has to store a 0. The next
        // check requires that it also saved the preferences.
        EXPECT_EQ(host::Prefs::GetInt(Wendle::Engine::PrefsKeys::AutoPlayKey, 1), 0);
        EXPECT_FALSE(host::Prefs::HasUnsavedChanges());
    }
    Session::SetReloadRequested(false);
    // The loop ended with developer mode off, so switching it off again is the case without a
    // change.
    menu->OnDevModeChange(false);
    EXPECT_FALSE(Session::ReloadRequested()) << "no change, nothing happens";
}

TEST_F(SecretMenuTest, ClearCacheEmptiesTheCachesOnceAndSaysSoOnlyWhenItWorked) {
    SignInAsDeveloper();
    auto titles = Session::TitleMetaData();
    ASSERT_TRUE(titles && !titles->empty());
    auto title = titles->front();
    Orlind::App::Favourites::SetFavouriteStatus(title, true);
    auto handler = Orlind::App::Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
    // The bundle is put by hand where the cache looks for it, under its name and then its hash, so
    // no download is needed. The check after it proves that the path is right before anything is
    // cleared.
    appData.Write("bundle-cache/" + handler->CachedBundleHandle().name + "/" +
                      handler->CachedBundleHandle().hash.ToString(),
                  "bundle");
    ASSERT_TRUE(handler->ExistsInCache());
    Orlind::App::IntroInformation::SetIntroHasBeenShown(true);
    host::Prefs::SetInt(Hinting::SwipeHintSequencesCompletedCountKey, 3);
    host::Prefs::SetInt(Hinting::TitleMenuOpenedCountKey, 4);
    host::Prefs::SetInt(Wendle::Engine::PrefsKeys::PageSwipeFingerCountKey, 2);
    int cleared = 0;
    auto token = SecretMenu::CacheCleared().Subscribe([&] { ++cleared; });

    Click(5);
    Click(5); // shown again while open: Clear Cache is still bound once
    ASSERT_TRUE(clearButton->GetObject().ActiveSelf());
    // Signing in left the request set. It is cleared here so that the later check can only be met
    // by the press.
    Session::SetReloadRequested(false);
    clearButton->Press();
    EXPECT_FALSE(Orlind::App::Favourites::IsFavourite(title));
    EXPECT_FALSE(handler->ExistsInCache());
    EXPECT_FALSE(std::filesystem::exists(appData.File("bundle-cache")));
    EXPECT_FALSE(Orlind::App::IntroInformation::IntroHasBeenShown());
    // The default of -1 tells a counter stored as 0 from one whose key was deleted; only the
    // stored 0 passes.
    EXPECT_EQ(host::Prefs::GetInt(Hinting::SwipeHintSequencesCompletedCountKey, -1), 0);
    EXPECT_EQ(host::Prefs::GetInt(Hinting::TitleMenuOpenedCountKey, -1), 0);
    EXPECT_EQ(host::Prefs::GetInt(Wendle::Engine::PrefsKeys::PageSwipeFingerCountKey, 1), 2) << "settings stay";
    EXPECT_TRUE(Session::ReloadRequested());
    EXPECT_EQ(clearText->text, "Cache Cleared");
    EXPECT_EQ(cleared, 1);
    // The first and last places of the text agree only if it was not logged twice, as it would be
    // if opening the menu twice had bound the button twice.
    EXPECT_EQ(log.Dump().find("Cache clear succesful: True"), log.Dump().rfind("Cache clear succesful: True"));

    // Opening the menu again puts the button's text back, so the failed clear below starts from
    // the normal wording and must leave it there.
    Click(5);
    EXPECT_EQ(clearText->text, "Clear Cache");
    host::BundleCache::SetClearCacheFails(true);
    clearButton->Press();
    EXPECT_TRUE(log.Contains("Cache clear succesful: False"));
    EXPECT_EQ(clearText->text, "Clear Cache") << "a failed clear is not reported as done";
    EXPECT_EQ(cleared, 1);
    // The event is static and the handler refers to the local counter, so a subscription left in
    // place would outlive the variable.
    SecretMenu::CacheCleared().Unsubscribe(token);
}

TEST_F(SecretMenuTest, DevModeElementsShowOnlyInDeveloperMode) {
    host::SceneBuilder b("Collection");
    // The holder starts inactive, so the component first meets an activation inside the loop. The
    // switch is set before each activation, since the badge is expected to follow the value found
    // at that moment.
    auto& holder = b.Object("DeveloperTools", nullptr, false);
    auto& badge = b.Object("Badge", &holder);
    auto& elements = b.Add<EnableElementsInDevMode>(holder, {{"targets", Json::array({host::RefTo(&badge)})}});
    b.Build();
    SignInAsDeveloper();
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        Session::SetIsDevModeEnabled(on);
        holder.SetActive(true);
        EXPECT_EQ(badge.ActiveSelf(), on);
        holder.SetActive(false);
    }
    // The last pass left the stored switch on, so only the sign-out can explain the hidden badge.
    backend->SignOut();
    holder.SetActive(true);
    EXPECT_FALSE(badge.ActiveSelf()) << "signed out, the stored switch shows nothing";
    (void)elements;
}

TEST(DevModeManager, TheCommitFileIsReadWholeOrNotAtAll) {
    cloudtest::CloudTestFolder assets;
    host::RuntimeOptions options;
    options.packagedAssetsFolder = assets.Path();
    host::Runtime runtime(options);
    host::LogCapture log;
    // An empty optional means that no file is written. The long content is one byte over the
    // limit, and the byte 0xff cannot occur in UTF-8; both must give an empty string, not a
    // shortened or repaired one.
    struct Case {
        const char* name;
        std::optional<std::string> content;
        std::string commit;
    } cases[] = {
        {"a commit line", "4a6f715\n", "4a6f715"},
        {"no file", std::nullopt, ""},
        {"too long", std::string(DevModeManager::CommitInfoMaximumBytes + 1, 'a'), ""},
        {"not UTF-8", std::string("4a6\xff"), ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case goes first, or the case without a file would read the
        // commit line written before it.
        std::filesystem::remove(assets.File("Commit-Info.txt"));
        if (c.content)
            assets.Write("Commit-Info.txt", *c.content);
        EXPECT_EQ(DevModeManager::GetCommitInfo(), c.commit);
    }
    // The last case left an unreadable commit file behind, and the version is still complete, so
    // its bracketed part does not come from that file.
    EXPECT_EQ(DevModeManager::GetCoreVersion(), "Engine 1.33.20 (95ff24b)");
}

} // namespace
