#pragma once
#include <memory>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "runtime/Runtime.hpp"

namespace Orlind::App {
class DarkModeController;
namespace Themes {
class StaticAppSettingsAsset;
}

// The recolouring state that lives as long as the runtime: the cached static settings and the dark-mode
// controller made last. Null without a runtime.
struct ThemeState {
    std::shared_ptr<Themes::StaticAppSettingsAsset> settings;
    host::Ref<DarkModeController> currentDarkMode;
    host::EventToken keep;

    static ThemeState* Get();
    static void Install(host::Runtime& runtime, const std::shared_ptr<ThemeState>& state);
};

} // namespace Orlind::App
