/*
 * Sends pointer clicks and clicks made from code through one check, so both obey the same
 * conditions.
 */
#include "ui/widgets/Button.hpp"

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Button, "Host.Button");

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Raise();
}

} // namespace host
