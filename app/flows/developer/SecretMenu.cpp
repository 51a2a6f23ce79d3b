#include "app/flows/developer/SecretMenu.hpp"

#include <memory>

#include "app/analytics/SecretMenuActivatedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/device/DeviceIdentifierUtility.hpp"
#include "app/flows/developer/DevModeManager.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/network/ManifestUpdater.hpp"
#include "app/screens/AutoPlayToggle.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/screenframework/ScreenInstances.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "bundles/AssetBundle.hpp"
#include "bundles/BundleCache.hpp"
#include "device/Device.hpp"
#include "device/QualitySettings.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "store/RuntimeValue.hpp"
#include "text/Text.hpp"

namespace Orlind::App {
namespace {

// What the menu keeps across screens, for the lifetime of the runtime.
host::RuntimeValue<int> g_clicks{0};
host::RuntimeValue<host::Ref<SecretMenu>> g_instance;
host::RuntimeEvent<> g_cacheCleared;

// Developer auto-play ends with every change of developer mode, and the settings hide its row.
void SwitchAutoPlayOff() {
    Screens::AutoPlayToggle::DisableAutoPlayToggle();
    if (auto* settings = Screens::SettingsScreen::Instance())
        settings->DisableAutoPlayFeature();
}

void ResetClicks() {
    g_clicks = 0;
}

} // namespace

HOST_REGISTER_COMPONENT(SecretMenu, "Orlind.App.SecretMenu");

void SecretMenu::Fields(host::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("deviceId", deviceId);
    v.Field("devModeToggle", devModeToggle);
    v.Field("clearCacheText", clearCacheText);
    v.Field("clearCacheButton", clearCacheButton);
    v.Field("extraSettingsButton", extraSettingsButton);
    v.Field("extraSettingsPanel", extraSettingsPanel);
    v.Field("closeButton", closeButton);
}

SecretMenu* SecretMenu::Instance() {
    if (SecretMenu* held = g_instance.Value().Get())
        return held;
    // The menu starts inactive, so inactive objects count in the search.
    for (auto* controller : host::FindObjectsByType<Screens::ScreenController>(true))
        if (auto* menu = dynamic_cast<SecretMenu*>(controller->Screen())) {
            g_instance = host::Ref<SecretMenu>(menu);
            return menu;
        }
    return nullptr;
}

int SecretMenu::Clicks() {
    return g_clicks;
}

host::Event<>& SecretMenu::CacheCleared() {
    return g_cacheCleared.Get();
}

void SecretMenu::Awake() {
    ResetClicks();
}

void SecretMenu::OnEnable() {
    host::Ref<SecretMenu> self(this);
    if (auto* button = closeButton.Get())
        closeToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->OnCloseClick();
        });
    if (auto* toggle = devModeToggle.Get())
        devModeToken_ = toggle->AddListener([self](bool state) {
            if (self)
                self->OnDevModeChange(state);
        });
    if (auto* object = extraSettingsButton.Get())
        if (auto* button = object->GetComponent<host::Button>())
            extraSettingsToken_ = button->onClick.Subscribe([self] {
                if (!self)
                    return;
                if (auto* panel = self->extraSettingsPanel.Get())
                    panel->SetActive(!panel->ActiveSelf());
            });
}

void SecretMenu::OnDisable() {
    if (auto* button = closeButton.Get())
        button->onClick.Unsubscribe(closeToken_);
    if (auto* toggle = devModeToggle.Get())
        toggle->RemoveListener(devModeToken_);
    if (auto* object = extraSettingsButton.Get())
        if (auto* button = object->GetComponent<host::Button>())
            button->onClick.Unsubscribe(extraSettingsToken_);
}

void SecretMenu::OnSecretClick() {
    const int before = g_clicks.Value()++;
    if (before != clicksToActivate - 1)
        return;
    Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(SecretMenuActivatedEvent(Session::IsDevModeAvailable()));
    ShowHiddenGroup();
    OnDevModeUpdated();
}

void SecretMenu::ShowHiddenGroup() {
    if (auto* button = extraSettingsButton.Get())
        button->SetActive(true);
    if (auto* panel = extraSettingsPanel.Get())
        panel->SetActive(!FirebaseIntegration::OrlindFirebase::IsSignedIn());
    GetObject().SetActive(true);

    if (auto* text = label.Get())
        text->SetText(DevModeManager::GetCoreVersion() + "\n" + DevModeManager::GetCommitInfo() +
                      "\nGraphics: " + host::EnumToString(host::Device::GraphicsDevice()) + " (" +
                      host::EnumToString(host::QualitySettings::ActiveTier()) + ")");
    if (auto* text = deviceId.Get())
        text->SetText(Utility::DeviceIdentifierUtility::GetDeviceIdentifier());
    if (auto* text = clearCacheText.Get())
        text->SetText(ClearCacheText);

    ResetClicks();
    UpdateClearCacheBinding();
    EventOnMenuOpen.Raise();
}

void SecretMenu::UpdateClearCacheBinding() {
    auto* button = clearCacheButton.Get();
    if (!button)
        return;
    // Removed first, so that showing the menu again never binds it twice.
    button->onClick.Unsubscribe(clearCacheToken_);
    const bool signedIn = FirebaseIntegration::OrlindFirebase::IsSignedIn();
    button->GetObject().SetActive(signedIn);
    if (!signedIn)
        return;
    host::Ref<SecretMenu> self(this);
    clearCacheToken_ = button->onClick.Subscribe([self] {
        if (self)
            self->ClearCache();
    });
}

void SecretMenu::OnDevModeUpdated() {
    auto* toggle = devModeToggle.Get();
    if (!toggle)
        return;
    const bool available = Session::IsDevModeAvailable();
    toggle->GetObject().SetActive(available);
    if (available)
        toggle->SetValue(Session::IsDevModeEnabled());
    UpdateClearCacheBinding();
}

void SecretMenu::OnCloseClick() {
    ResetClicks();
    if (auto* button = clearCacheButton.Get())
        button->onClick.Unsubscribe(clearCacheToken_);
    EventOnMenuClose.Raise();
    if (auto* panel = extraSettingsPanel.Get())
        panel->SetActive(false);
    GetObject().SetActive(false);
}

void SecretMenu::OnDevModeChange(bool state) {
    if (state == Session::IsDevModeEnabled())
        return;
    // Developer mode needs an account that may use it; the stored switch is not turned on for any other.
    if (state && !Session::IsDevModeAvailable()) {
        host::Log::Warning("Developer mode is not available for the signed-in account.");
        OnDevModeUpdated();
        return;
    }
    Session::SetIsDevModeEnabled(state);
    Session::SetReloadRequested(true);
    SwitchAutoPlayOff();
    host::Prefs::Save();
}

void SecretMenu::ClearCache() {
    using Caching::FirebaseAssetBundleCache;
    Favourites::UnfavouriteAllBooks();

    FirebaseAssetBundleCache::CancelAllDownloads();
    FirebaseAssetBundleCache::UnloadAll();
    if (auto titles = Session::TitleMetaData())
        for (auto& title : *titles)
            if (title && title->RuntimeContentMetaData)
                FirebaseAssetBundleCache::GetAssetBundleHandler(*title)->DeleteInCache();

    host::AssetBundle::UnloadAllAssetBundles(true);
    const bool cleared = host::BundleCache::ClearCache();
    host::Log::Info(std::string("Cache clear succesful: ") + host::text::Bool(cleared));

    Caching::TextureCache::UnloadAllTextures();
    ManifestUpdater::loadedManifest.Reset();

    Session::SetReloadRequested(true);
    IntroInformation::SetIntroHasBeenShown(false);
    using Hinting = Wendle::Engine::PrefsKeys::Hinting;
    host::Prefs::SetInt(Hinting::SwipeHintSequencesCompletedCountKey, 0);
    host::Prefs::SetInt(Hinting::TitleMenuOpenedCountKey, 0);

    // A clear that failed is not reported as done: the button keeps its text, so it can be tried again.
    if (!cleared) {
        host::Log::Warning("The bundle cache could not be cleared; the cache may still hold titles.");
        return;
    }
    if (auto* text = clearCacheText.Get())
        text->SetText(CacheClearedText);
    CacheCleared().Raise();
}

} // namespace Orlind::App
