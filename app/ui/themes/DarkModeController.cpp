/*
 * Turns the stored dark-mode choice into an event on the current controller, which ThemeState
 * holds. Each controller enters itself there in Awake, replacing the previous one, so ApplyTheme
 * has nothing to act on before that.
 */
#include "app/ui/themes/DarkModeController.hpp"

#include "app/ui/themes/DarkModeSettings.hpp"
#include "app/ui/themes/ThemeState.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(DarkModeController, "Orlind.App.DarkModeController");
HOST_REGISTER_COMPONENT(DarkModeLoadData, "Orlind.App.DarkModeLoadData");

DarkModeController* DarkModeController::current() {
    ThemeState* state = ThemeState::Get();
    // Null both without a ThemeState and when its reference is empty, so callers have one case to
    // check.
    return state ? state->currentDarkMode.Get() : nullptr;
}

void DarkModeController::Fields(host::FieldVisitor& v) {
    v.Field("isTestingDarkMode", isTestingDarkMode);
}

void DarkModeController::Awake() {
    if (ThemeState* state = ThemeState::Get())
        state->currentDarkMode = host::Ref<DarkModeController>(this);
}

void DarkModeController::DarkModeTriggerEvent() {
    if (onDarkModeTriggerEvent.HasSubscribers())
        onDarkModeTriggerEvent.Raise();
}

void DarkModeController::LightModeTriggerEvent() {
    if (onLightModeTriggerEvent.HasSubscribers())
        onLightModeTriggerEvent.Raise();
}

void DarkModeController::ApplyTheme() {
    DarkModeController* controller = current();
    if (!controller) {
        host::Log::Error("No DarkModeController is loaded: the dark-mode choice cannot be replayed.");
        return;
    }
    // The testing flag outranks the stored choice: with 0 stored and the flag set, "dark" is
    // raised. An enabled DarkModeToggle subscribed to this controller then stores "dark" as the
    // choice.
    if (controller->isTestingDarkMode || DarkModeSettings::DarkmodeEnabled())
        controller->DarkModeTriggerEvent();
    else
        controller->LightModeTriggerEvent();
}

} // namespace Orlind::App
