#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App {

// The dark-mode switch's broadcaster: raises "dark" or "light" to the colour changers and toggles.
class DarkModeController : public host::Component {
public:
    // Forces "dark" whenever the stored choice is replayed (a scene setting for testing the look).
    bool isTestingDarkMode = false;
    host::Event<> onDarkModeTriggerEvent;
    host::Event<> onLightModeTriggerEvent;

    // The controller made last, while it lives; null when none does.
    static DarkModeController* current();

    // Raise the event when it has listeners.
    void DarkModeTriggerEvent();
    void LightModeTriggerEvent();
    // Replays the stored choice on `current` ("dark" with isTestingDarkMode); without a controller it logs an
    // error of the scene set-up.
    static void ApplyTheme();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

// Replays the stored dark-mode choice on its first frame.
class DarkModeLoadData : public host::Component {
protected:
    void Start() override { DarkModeController::ApplyTheme(); }
};

} // namespace Orlind::App
