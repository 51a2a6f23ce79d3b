#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"

namespace Orlind::App::Screens {

// The auto-play switch of the settings screen, beside a ToggleButton: its on button (shown while auto-play is
// on) turns auto-play off, its off button turns it on. The choice is the preferences integer "AutoPlay"
// (1 on; anything else or none off), which the book engine, the in-title overlay and the collection rows
// read. The static operations show the choice on the most recently created switch while it lives; without
// one they only store it.
class AutoPlayToggle : public host::Component {
public:
    static constexpr const char* AutoPlayKey = "AutoPlay";

    static void EnableAutoPlayToggle();
    static void DisableAutoPlayToggle();
    static bool IsAutoPlayEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken onToken_, offToken_;
};

} // namespace Orlind::App::Screens
