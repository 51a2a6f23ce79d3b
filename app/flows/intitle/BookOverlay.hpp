#pragma once
#include "app/flows/titleloading/MenuUISwitch.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "tasks/Task.hpp"

namespace host {
class Button;
class SceneObject;
class Toggle;
} // namespace host

namespace Orlind::App::UI {
class SpriteStateToggle;
} // namespace Orlind::App::UI

namespace Orlind::App {

// The in-title menu's content in the scene "Book overlay": leave to the title's details or to the library,
// mark the title as favourite, switch music and narration (each switch shows an on and an off picture) and, in
// developer mode, auto-play.
class BookOverlay : public host::Component, public MenuUISwitch {
public:
    static constexpr const char* OverlaySceneName = "Book overlay";
    static constexpr const char* MenuUIPlayerPrefKey = "MenuUI";
    static constexpr const char* AutoPlayKey = "AutoPlay";

    host::Ref<host::Button> exitButton;
    host::Ref<UI::SpriteStateToggle> favouriteSpriteStateToggle;
    host::Ref<host::SceneObject> favouriteLabel;
    host::Ref<host::Button> libraryButton;
    host::Ref<UI::SpriteStateToggle> musicSpriteStateToggle;
    host::Ref<UI::SpriteStateToggle> narrationSpriteStateToggle;
    host::Ref<host::SceneObject> narrationLabel;
    host::Ref<host::Toggle> autoPlayToggle;
    host::Ref<host::SceneObject> autoPlayLabel;
    host::Ref<host::SceneObject> MenuUI;

    // Shows or hides the menu's content and keeps the choice; the pull-down works either way.
    void SetMenuUI(bool enabled) override;
    static host::Task<void> OnExitClickedAsync();
    static host::Task<void> OnCollectionPageClicked();
    // Narration switched on replays the current page's narration; off fades out what plays.
    static void OnNarrationSwitched(bool enabled);

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
};

} // namespace Orlind::App
