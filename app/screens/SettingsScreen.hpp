#pragma once
#include "app/ui/screens/Screen.hpp"

namespace Orlind::App::Screens {

// The settings screen. It holds no content yet.
class SettingsScreen : public Screen<SettingsScreen> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App::Screens
