/*
 * Sets the active flags of two scene objects to opposite values, checking each reference
 * separately so that one can work alone.
 */
#include "app/ui/themes/ToggleButton.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(ToggleButton, "Orlind.App.ToggleButton");

void ToggleButton::Show(bool on) {
    if (auto* object = OnButton.Get())
        object->SetActive(on);
    if (auto* object = OffButton.Get())
        object->SetActive(!on);
}

void ToggleButton::Fields(host::FieldVisitor& v) {
    v.Field("OnButton", OnButton);
    v.Field("OffButton", OffButton);
}

} // namespace Orlind::App
