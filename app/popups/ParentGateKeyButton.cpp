/*
 * Passes its key value to the parent gate when the button on the same object is clicked. It is
 * subscribed from OnEnable to OnDisable, and both the gate and the value are fields set for each
 * key.
 */
#include "app/popups/ParentGateKeyButton.hpp"

#include "app/popups/ParentGateOverlay.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Popups {

void ParentGateKeyButton::OnEnable() {
    button_ = host::Ref<host::Button>(GetComponent<host::Button>());
    if (!button_) {
        host::Log::Warning("ParentGateKeyButton on " + GetObject().Name() + " has no button.");
        return;
    }
    host::Ref<ParentGateKeyButton> self(this);
    // The gate and the value are read at the click, so a change to either takes effect without
    // enabling the component again. Without a gate the click does nothing.
    token_ = button_->onClick.Subscribe([self] {
        if (self)
            if (auto* target = self->gate.Get())
                target->OnButtonPressed(self->keyValue);
    });
}

void ParentGateKeyButton::OnDisable() {
    // The button may be missing or already destroyed, and then there is nothing to unsubscribe
    // from.
    if (auto* button = button_.Get())
        button->onClick.Unsubscribe(token_);
    button_.Reset();
}

void ParentGateKeyButton::Fields(host::FieldVisitor& v) {
    v.Field("gate", gate);
    v.Field("keyValue", keyValue);
}

HOST_REGISTER_COMPONENT(ParentGateKeyButton, "ParentGateKeyButton");

} // namespace Orlind::App::Popups
