/*
 * Stores the auto-play choice in the preferences and mirrors it on a pair of buttons, of which the
 * on button stands for the enabled state. Awake places both buttons in a state shared through the
 * runtime, OnEnable subscribes to their clicks, and a click goes through the same static
 * operations that other screens call. These write the preference first and then swap the buttons,
 * so the choice is kept even when there is no button to show it.
 */
#include "app/screens/AutoPlayToggle.hpp"

#include "app/ui/themes/ToggleButton.hpp"
#include "log/Log.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(AutoPlayToggle, "AutoPlayToggle");

namespace {
// The buttons of the most recently created switch, held weakly: the interface scene that holds them can be
// unloaded (an error overlay reloads it) while the in-title overlay and the secret menu still call.
struct AutoPlayButtons {
    host::Ref<host::Button> onButton;
    host::Ref<host::Button> offButton;
    host::EventToken keep;
    // The hook's function does nothing; its captured pointer is what matters, as it keeps the
    // state alive for as long as the runtime holds the hook.
    static void Install(host::Runtime& runtime, const std::shared_ptr<AutoPlayButtons>& state) {
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};

// Can be null, so each caller checks it before touching the buttons.
AutoPlayButtons* Buttons() {
    return host::RuntimeLocal<AutoPlayButtons>::Get();
}

void Show(const host::Ref<host::Button>& button, bool shown) {
    if (auto* b = button.Get())
        b->GetObject().SetActive(shown);
}

host::Ref<host::Button> ButtonOn(const host::Ref<host::SceneObject>& object) {
    auto* o = object.Get();
    return host::Ref<host::Button>(o ? o->GetComponent<host::Button>() : nullptr);
}
} // namespace

void AutoPlayToggle::Awake() {
    // Must run before OnEnable, which subscribes to the buttons stored here. Without a
    // ToggleButton both references are emptied, so those of an earlier switch don't linger.
    if (auto* buttons = Buttons()) {
        auto* toggle = GetComponent<ToggleButton>();
        buttons->onButton = toggle ? ButtonOn(toggle->OnButton) : host::Ref<host::Button>();
        buttons->offButton = toggle ? ButtonOn(toggle->OffButton) : host::Ref<host::Button>();
    }
    // Only the enabled state is applied; when auto-play is off the buttons stay as the scene set
    // them up.
    if (IsAutoPlayEnabled())
        EnableAutoPlayToggle();
}

void AutoPlayToggle::OnEnable() {
    auto* buttons = Buttons();
    if (!buttons)
        return;
    if (auto* on = buttons->onButton.Get())
        onToken_ = on->onClick.Subscribe([] { DisableAutoPlayToggle(); });
    if (auto* off = buttons->offButton.Get())
        offToken_ = off->onClick.Subscribe([] { EnableAutoPlayToggle(); });
}

void AutoPlayToggle::OnDisable() {
    auto* buttons = Buttons();
    if (!buttons)
        return;
    if (auto* on = buttons->onButton.Get())
        on->onClick.Unsubscribe(onToken_);
    if (auto* off = buttons->offButton.Get())
        off->onClick.Unsubscribe(offToken_);
}

bool AutoPlayToggle::IsAutoPlayEnabled() {
    return host::Prefs::GetInt(AutoPlayKey, 0) == 1;
}

void AutoPlayToggle::EnableAutoPlayToggle() {
    host::Prefs::SetInt(AutoPlayKey, 1);
    if (auto* buttons = Buttons()) {
        Show(buttons->onButton, true);
        Show(buttons->offButton, false);
    }
    host::Log::Info("Autoplay enabled");
}

void AutoPlayToggle::DisableAutoPlayToggle() {
    host::Prefs::SetInt(AutoPlayKey, 0);
    if (auto* buttons = Buttons()) {
        Show(buttons->offButton, true);
        Show(buttons->onButton, false);
    }
    host::Log::Info("Autoplay disabled");
}

} // namespace Orlind::App::Screens
