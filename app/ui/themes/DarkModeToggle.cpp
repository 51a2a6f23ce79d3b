/*
 * Connects a button to the dark-mode broadcast and keeps the stored setting and the toggle's
 * display in step with it. A click only raises an event on the controller; the handlers for that
 * event, in every subscribed toggle, store the choice and update the display. Start sends the
 * stored choice round the same way, so a toggle shows the right state before the first click.
 */
#include "app/ui/themes/DarkModeToggle.hpp"

#include "app/ui/themes/DarkModeController.hpp"
#include "app/ui/themes/DarkModeSettings.hpp"
#include "app/ui/themes/ToggleButton.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(DarkModeToggle, "Orlind.App.DarkModeToggle");

void DarkModeToggle::Fields(host::FieldVisitor& v) {
    v.Field("btn", btn);
    v.Field("triggerDark", triggerDark);
    v.Field("toggleButton", toggleButton);
}

void DarkModeToggle::OnDarkMode() {
    // The choice is stored here rather than in the click handler, so a broadcast from any source
    // is recorded. Several toggles write the same value, which does no harm.
    DarkModeSettings::SetDarkmodeEnabled(true);
    if (auto* toggle = toggleButton.Get())
        toggle->Show(true);
}

void DarkModeToggle::OnLightMode() {
    DarkModeSettings::SetDarkmodeEnabled(false);
    if (auto* toggle = toggleButton.Get())
        toggle->Show(false);
}

void DarkModeToggle::OnEnable() {
    controller_ = host::Ref<DarkModeController>(DarkModeController::current());
    auto* controller = controller_.Get();
    if (!controller) {
        host::Log::Error("The dark-mode toggle on '" + GetObject().Name() +
                         "' is enabled before any DarkModeController.");
        // Leaving here also skips the click subscription, so the button stays without effect until
        // the toggle is enabled again with a controller present.
        return;
    }
    host::Ref<DarkModeToggle> self(this);
    darkToken_ = controller->onDarkModeTriggerEvent.Subscribe([self] {
        if (self)
            self->OnDarkMode();
    });
    lightToken_ = controller->onLightModeTriggerEvent.Subscribe([self] {
        if (self)
            self->OnLightMode();
    });
    if (auto* button = btn.Get())
        clickToken_ = button->onClick.Subscribe([self] {
            if (!self)
                return;
            // Uses the controller found in OnEnable, the one this toggle listens to, so its own
            // handlers hear the click as well.
            if (auto* target = self->controller_.Get()) {
                if (self->triggerDark)
                    target->DarkModeTriggerEvent();
                else
                    target->LightModeTriggerEvent();
            }
        });
}

void DarkModeToggle::Start() {
    // This toggle hears the replay only through the subscriptions made in OnEnable. The event goes
    // to all listeners of the current controller, so each toggle that starts repeats it for the
    // others too.
    DarkModeController::ApplyTheme();
}

void DarkModeToggle::OnDisable() {
    // The button is handled separately from the controller, so its click subscription ends even
    // when the controller is already gone.
    if (auto* controller = controller_.Get()) {
        controller->onDarkModeTriggerEvent.Unsubscribe(darkToken_);
        controller->onLightModeTriggerEvent.Unsubscribe(lightToken_);
    }
    if (auto* button = btn.Get())
        button->onClick.Unsubscribe(clickToken_);
    controller_.Reset();
}

} // namespace Orlind::App
