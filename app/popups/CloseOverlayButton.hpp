#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
}

namespace Orlind::App::Popups {

// Binds the button on its object to an overlay's close (without a callback): the popup's buttons and its
// background, the error overlay's restart button. Subscribed while enabled.
class CloseOverlayButton : public host::Component {
public:
    // The overlay component (an IOverlay) that a click closes.
    host::Ref<host::Component> overlay;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Ref<host::Button> button_;
    host::EventToken token_;
};

} // namespace Orlind::App::Popups
