#pragma once
#include "app/ui/themes/Theme.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Themes {

// The theme switch beside a ToggleButton: its on-button (shown while the dark theme is active) and its
// off-button (shown while it is not) each switch the look once.
class ThemeToggleButton : public host::Component {
public:
    host::Ref<host::Button> offButton;
    host::Ref<host::Button> onButton;

    // The dark theme exists and is the active one.
    static bool IsDarkModeActive();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowState();
    host::EventToken themeToken_, offToken_, onToken_;
};

} // namespace Orlind::App::Themes
