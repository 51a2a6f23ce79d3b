/*
 * Links a button to a ScrollRectAddon: scroll movement is passed to the animator beside the
 * button, and a click becomes a jump request chosen by the same position value. Both subscriptions
 * are made on enable and dropped on disable. A click only calls the addon's ScrollToStart or
 * ScrollToEnd; the movement itself is carried out there.
 */
#include "app/ui/carousels/ScrollRectNavigateButton.hpp"

#include "animation/Animator.hpp"
#include "app/ui/carousels/ScrollRectAddon.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Carousels {

HOST_REGISTER_COMPONENT(ScrollRectNavigateButton, "ScrollRectNavigateButton");

void ScrollRectNavigateButton::Fields(host::FieldVisitor& v) {
    v.Field("scrollRectAddon", scrollRectAddon);
}

float ScrollRectNavigateButton::AxisPosition() const {
    auto* addon = scrollRectAddon.Get();
    auto* scroll = addon ? addon->ScrollRect() : nullptr;
    if (!scroll)
        return 0;
    // The vertical value is flipped, so 0.8 becomes 0.2 and counts as the first half in Clicked.
    return scroll->horizontal ? scroll->HorizontalNormalizedPosition() : 1 - scroll->VerticalNormalizedPosition();
}

void ScrollRectNavigateButton::OnEnable() {
    host::Ref<ScrollRectNavigateButton> self(this);
    auto* addon = scrollRectAddon.Get();
    if (auto* scroll = addon ? addon->ScrollRect() : nullptr) {
        // The scroll rect is remembered because scrollRectAddon may point elsewhere by the time
        // OnDisable has to unsubscribe.
        listened_ = host::Ref<host::ScrollRect>(scroll);
        positionToken_ = scroll->onValueChanged.Subscribe([self](host::Vector2) {
            auto* b = self.Get();
            auto* animator = b ? b->GetObject().GetComponent<host::Animator>() : nullptr;
            if (animator)
                animator->SetFloat("scrollRectPosition", b->AxisPosition());
        });
    }
    if (auto* button = GetObject().GetComponent<host::Button>())
        clickToken_ = button->onClick.Subscribe([self] {
            if (auto* b = self.Get())
                b->Clicked();
        });
}

void ScrollRectNavigateButton::OnDisable() {
    if (auto* scroll = listened_.Get())
        scroll->onValueChanged.Unsubscribe(positionToken_);
    listened_.Reset();
    if (auto* button = GetObject().GetComponent<host::Button>())
        button->onClick.Unsubscribe(clickToken_);
}

void ScrollRectNavigateButton::Clicked() {
    auto* addon = scrollRectAddon.Get();
    if (!addon)
        return;
    // Exactly 0.5 goes to the start; without a scroll rect the position is 0, which asks for the
    // end.
    if (AxisPosition() < 0.5f)
        addon->ScrollToEnd();
    else
        addon->ScrollToStart();
}

} // namespace Orlind::App::Carousels
