/*
 * Turns pointer events into a scale change on the button's object and switches an animator off and
 * on around it. Start records the resting scale, and both enter and press multiply that recorded
 * value: from 1 with a factor of 0.9, a press after an enter writes 0.9 again, not 0.81. Exit
 * restores the scale and the animator.
 */
#include "app/ui/widgets/CustomButtonPushController.hpp"

#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(CustomButtonPushController, "CustomButtonPushController");

void CustomButtonPushController::Fields(host::FieldVisitor& v) {
    v.Field("scaleFactorOnTouch", scaleFactorOnTouch);
    v.Field("buttonObject", buttonObject);
    v.Field("soundPlayerObject", soundPlayerObject);
}

host::SceneObject* CustomButtonPushController::Button() {
    if (auto* b = buttonObject.Get())
        return b;
    // Without one set, the object of the button beside it.
    if (auto* button = GetObject().GetComponent<host::Button>())
        return &button->GetObject();
    return nullptr;
}

void CustomButtonPushController::Start() {
    if (auto* b = Button())
        startScale = b->LocalScale();
    // Taken from this component's own object, even when buttonObject names another one.
    thisAnimator = host::Ref<host::Animator>(GetObject().GetComponent<host::Animator>());
}

void CustomButtonPushController::SetAnimator(bool enabled) {
    if (auto* a = thisAnimator.Get())
        a->SetEnabled(enabled);
}

void CustomButtonPushController::OnPointerEnter(host::PointerEventData&) {
    if (auto* b = Button())
        b->SetLocalScale(startScale * scaleFactorOnTouch);
    SetAnimator(false);
}

void CustomButtonPushController::OnPointerDown(host::PointerEventData&) {
    SetAnimator(false);
    if (auto* b = Button())
        b->SetLocalScale(startScale * scaleFactorOnTouch);
    // The reference only decides whether a sound is played; the call itself is static and does not
    // go through that object.
    if (soundPlayerObject)
        Screens::UISoundPlayer::Play(Screens::UISoundPlayer::Category::Language1);
}

void CustomButtonPushController::OnPointerExit(host::PointerEventData&) {
    if (auto* b = Button())
        b->SetLocalScale(startScale);
    SetAnimator(true);
}

} // namespace Orlind::App::UI
