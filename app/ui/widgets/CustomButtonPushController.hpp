#pragma once
#include "animation/Animator.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "input/EventInterfaces.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::UI {

// Press feedback for a button: it shrinks while a finger is on it (its animator paused), plays the interface
// sound on a press, and springs back when the finger leaves.
class CustomButtonPushController : public host::Component,
                                   public host::IPointerEnterHandler,
                                   public host::IPointerDownHandler,
                                   public host::IPointerExitHandler {
public:
    float scaleFactorOnTouch = 0.9f;
    host::Ref<host::SceneObject> buttonObject;
    host::Ref<Screens::UISoundPlayer> soundPlayerObject;

    void Fields(host::FieldVisitor& v) override;
    void OnPointerEnter(host::PointerEventData& data) override;
    void OnPointerDown(host::PointerEventData& data) override;
    void OnPointerExit(host::PointerEventData& data) override;

protected:
    void Start() override;

private:
    host::SceneObject* Button();
    void SetAnimator(bool enabled);
    host::Vector3 startScale = host::Vector3::One();
    host::Ref<host::Animator> thisAnimator;
};

} // namespace Orlind::App::UI
