/*
 * Closes the overlay held in its field when the button on the same object is clicked. OnEnable
 * finds the button and subscribes, and OnDisable unsubscribes with the kept token, so enabling the
 * component again does not make one click close twice.
 */
#include "app/popups/CloseOverlayButton.hpp"

#include "app/ui/screenframework/OverlayBase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Popups {

void CloseOverlayButton::OnEnable() {
    button_ = host::Ref<host::Button>(GetComponent<host::Button>());
    if (!button_) {
        host::Log::Warning("CloseOverlayButton on " + GetObject().Name() + " has no button.");
        return;
    }
    // The handler holds a Ref and not the bare pointer, so it can test whether the component still
    // exists when the click arrives.
    host::Ref<CloseOverlayButton> self(this);
    token_ = button_->onClick.Subscribe([self] {
        if (!self)
            return;
        // The field may hold any component. One that is not an IOverlay, or an empty field, makes
        // the click do nothing.
        if (auto* target = dynamic_cast<Screens::IOverlay*>(self->overlay.Get()))
            target->Close(nullptr);
    });
}

void CloseOverlayButton::OnDisable() {
    if (auto* button = button_.Get())
        button->onClick.Unsubscribe(token_);
    button_.Reset();
}

void CloseOverlayButton::Fields(host::FieldVisitor& v) {
    v.Field("overlay", overlay);
}

HOST_REGISTER_COMPONENT(CloseOverlayButton, "CloseOverlayButton");

} // namespace Orlind::App::Popups
