/*
 * Turns pointer events into a pressed and an inside flag, where a press counts only while the
 * control is enabled and interactable.
 */
#include "ui/widgets/Selectable.hpp"

#include "objects/SceneObject.hpp"
#include "ui/CanvasGroup.hpp"

namespace host {

void Selectable::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(GetObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        pressed_ = true;
}
// Needs no interactable check, so a control locked in mid-press still lets go.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
}

// Clears both flags, so neither outlives the disabling.
void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
}

} // namespace host
