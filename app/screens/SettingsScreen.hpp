#pragma once
#include "app/ui/screenframework/Screen.hpp"
#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
}

namespace Orlind::App::Screens {

// The settings screen for grown-ups: rows of settings (dark mode always, auto-play in developer mode only),
// a button that plays the intro title again, the list of stored titles, and two buttons back to the
// collection.
class SettingsScreen : public Screen<SettingsScreen> {
public:
    host::Ref<host::Button> backButton;
    host::Ref<host::Button> secondaryBackButton;
    host::Ref<host::Button> showInfoButton;
    host::Ref<host::SceneObject> darkModSwitcher;
    host::Ref<host::SceneObject> autoPlayFeature;

    void Fields(host::FieldVisitor& v) override;

    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    // Plays the intro title again, in portrait; closed through its collection button it leads to the
    // collection screen, otherwise back here.
    void ShowInfo();
    void OnBackClicked();
    // Hides the auto-play row (the secret menu, on leaving developer mode).
    void DisableAutoPlayFeature();

private:
    host::EventToken backToken_, secondaryBackToken_, infoToken_;
};

} // namespace Orlind::App::Screens
