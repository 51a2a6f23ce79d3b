#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App {

namespace UI {
class SpriteStateToggle;
}

// The hidden developer menu, owned by a ScreenController: opened by the fifth click of any activator button
// (counted across screens), it shows the engine version, the build's commit, the graphics device and the device
// identifier, the developer-mode switch, the cache clearing and the extra-settings panel.
// Everything that changes what the app holds (clearing the cache, the developer-mode switch, the panel's resets)
// needs a signed-in cloud account; signed out, the menu only shows the diagnostics and the sign-in.
class SecretMenu : public host::Component {
public:
    static constexpr int clicksToActivate = 5;
    static constexpr const char* ClearCacheText = "Clear Cache";
    static constexpr const char* CacheClearedText = "Cache Cleared";

    host::Ref<host::RichTextLabel> label;
    host::Ref<host::RichTextLabel> deviceId;
    host::Ref<UI::SpriteStateToggle> devModeToggle;
    host::Ref<host::RichTextLabel> clearCacheText;
    host::Ref<host::Button> clearCacheButton;
    host::Ref<host::SceneObject> extraSettingsButton;
    host::Ref<host::SceneObject> extraSettingsPanel;
    host::Ref<host::Button> closeButton;
    // Raised when the menu opens and when it closes.
    host::Event<> EventOnMenuOpen;
    host::Event<> EventOnMenuClose;

    void Fields(host::FieldVisitor& v) override;

    // The menu of the loaded scenes (found again when the one held is gone); nullptr when none is loaded.
    static SecretMenu* Instance();
    // Activator clicks counted since the last reset.
    static int Clicks();
    // Raised at the end of a successful ClearCache.
    static host::Event<>& CacheCleared();

    void OnSecretClick();
    // Shows the developer-mode switch exactly when developer mode is available, set to whether it is on.
    void OnDevModeUpdated();
    void OnCloseClick();
    void OnDevModeChange(bool state);
    // Removes the favourites, every cached and loaded bundle and every texture, and makes the next start
    // load the catalogue, play the intro title and hint again as on a first run. Reading states stay.
    void ClearCache();
    // Clear Cache is bound to its buttons exactly while a cloud user is signed in.
    void UpdateClearCacheBinding();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowHiddenGroup();

    host::EventToken clearCacheToken_, closeToken_, devModeToken_, extraSettingsToken_;
};

} // namespace Orlind::App
