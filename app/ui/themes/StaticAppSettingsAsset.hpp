#pragma once
#include <memory>

#include "app/ui/themes/Theme.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Themes {

// The app's static settings: the packaged settings asset "StaticSettings". The dark look is its DarkTheme;
// the light look is no theme.
class StaticAppSettingsAsset {
public:
    static constexpr const char* ResourceName = "StaticSettings";

    ThemePtr DarkTheme;

    // The cached asset; when none is cached it loads the packaged one and caches it. None when it is missing
    // or unreadable (the dark theme is then unavailable); a later call tries again.
    static std::shared_ptr<StaticAppSettingsAsset> Instance();
    // The dark theme of the instance; none without an instance or without a dark theme.
    static ThemePtr DarkThemeOrNone();
    // Sets the cached asset (tests and code-built settings); none forgets it.
    static void SetInstance(std::shared_ptr<StaticAppSettingsAsset> asset);

    void Fields(host::FieldVisitor& v);
};

} // namespace Orlind::App::Themes
