#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/config/IntroScreenPopup.hpp"
#include "engine/variations/VariationTarget.hpp"

namespace Orlind::App::Backend {

// Marks a property of RemoteConfigValues as a remote-configuration key; an empty Key names the key like
// the property.
struct RemoteConfigValueAttribute {
    std::string Key;
};

// The typed remote configuration. A fresh record holds the built-in defaults; only values the server
// sent replace them.
struct RemoteConfigValues {
    using VariationTarget = Wendle::Engine::VariationTarget;

    std::string IntroTitleId = "content-app-introduction";
    std::vector<std::string> ActiveTopBanners = {"topbanner-default"};
    std::map<VariationTarget, float> TopBannerAspectRatios = DefaultTopBannerAspectRatios();
    Backend::IntroScreenPopup IntroScreenPopup;
    bool ForceUpdate = false;
    bool UpdateAvailable = false;
    bool AnalyticsEnabled = true;
    bool AndroidShaderFixerEnabled = true;
    float IntroFadeTime = 12;
    int32_t WebTimeoutSmallResources = 30;
    std::vector<std::string> EnabledLanguages = {"en", "fr", "da", "es", "de", "it"};
    std::optional<std::vector<std::string>> TitleExclusionList;
    std::string HideGerman = "german";

    static std::map<VariationTarget, float> DefaultTopBannerAspectRatios();

    // The key properties, each with its marker, in declaration order: v.Property(name, attribute, member).
    template <class V> void ConfigProperties(V& v) {
        const RemoteConfigValueAttribute marker{};
        v.Property("IntroTitleId", marker, IntroTitleId);
        v.Property("ActiveTopBanners", marker, ActiveTopBanners);
        v.Property("TopBannerAspectRatios", marker, TopBannerAspectRatios);
        v.Property("IntroScreenPopup", marker, IntroScreenPopup);
        v.Property("ForceUpdate", marker, ForceUpdate);
        v.Property("UpdateAvailable", marker, UpdateAvailable);
        v.Property("AnalyticsEnabled", marker, AnalyticsEnabled);
        v.Property("AndroidShaderFixerEnabled", marker, AndroidShaderFixerEnabled);
        v.Property("IntroFadeTime", marker, IntroFadeTime);
        v.Property("WebTimeoutSmallResources", marker, WebTimeoutSmallResources);
        v.Property("EnabledLanguages", marker, EnabledLanguages);
        v.Property("TitleExclusionList", marker, TitleExclusionList);
        v.Property("HideGerman", marker, HideGerman);
    }
};

} // namespace Orlind::App::Backend
