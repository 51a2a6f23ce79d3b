/*
 * Loads the settings asset on demand and shares it through ThemeState, from which the dark theme
 * is then read.
 */
#include "app/ui/themes/StaticAppSettingsAsset.hpp"

#include "app/ui/themes/ThemeState.hpp"
#include "resources/Resources.hpp"

namespace Orlind::App::Themes {

std::shared_ptr<StaticAppSettingsAsset> StaticAppSettingsAsset::Instance() {
    ThemeState* state = ThemeState::Get();
    if (state && state->settings)
        return state->settings;
    // Loading into a local object means a failed load leaves nothing half-filled in the cache.
    StaticAppSettingsAsset loaded;
    if (!host::Resources::LoadSettings(ResourceName, loaded))
        return nullptr;
    auto asset = std::make_shared<StaticAppSettingsAsset>(std::move(loaded));
    // Without a ThemeState the asset is still returned but not cached, so the next call loads it
    // again.
    if (state)
        state->settings = asset;
    return asset;
}

ThemePtr StaticAppSettingsAsset::DarkThemeOrNone() {
    auto asset = Instance();
    return asset ? asset->DarkTheme : nullptr;
}

void StaticAppSettingsAsset::SetInstance(std::shared_ptr<StaticAppSettingsAsset> asset) {
    if (ThemeState* state = ThemeState::Get())
        state->settings = std::move(asset);
}

void StaticAppSettingsAsset::Fields(host::FieldVisitor& v) {
    // The visitor works on a copy, and a new Theme replaces the old one, so holders of the earlier
    // ThemePtr see no change. With no theme before and no classes read, DarkTheme stays null
    // instead of becoming an empty theme.
    Theme dark = DarkTheme ? *DarkTheme : Theme{};
    const bool had = DarkTheme != nullptr;
    dark.name = "DarkTheme";
    v.Field("DarkTheme", dark);
    // A theme read from the asset, or the one this settings had.
    if (had || !dark.serializedClasses.empty())
        DarkTheme = std::make_shared<Theme>(std::move(dark));
}

} // namespace Orlind::App::Themes
