/*
 * Turns scroll movement into a pull distance that drives the picture's colour, its sprite and the
 * refresh event. OnEnable records the picture's height and the view's size as the baseline, so
 * later changes to either count only after the next enable.
 */
#include "app/ui/layout/ScrollRectRefresh.hpp"

#include <algorithm>

#include "input/Input.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(ScrollRectRefresh, "ScrollRectRefresh");

void ScrollRectRefresh::Fields(host::FieldVisitor& v) {
    v.Field("refreshImage", refreshImage);
    v.Field("acceptedSprite", acceptedSprite);
    v.Field("notAcceptedSprite", notAcceptedSprite);
    v.Field("scrollRect", scrollRect);
    v.Field("offset", offset);
    v.Field("maxDragDown", maxDragDown);
}

void ScrollRectRefresh::OnEnable() {
    const std::string owner = "ScrollRectRefresh on '" + GetObject().Name() + "'";
    host::ui::CheckField(offset, 0, owner, "offset");
    host::ui::CheckField(maxDragDown, 0.2f, owner, "maxDragDown");
    if (auto* image = refreshImage.Get())
        initialPosition = image->GetObject().LocalPosition().y;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        height = r->GetRect().height;
    // Only this component's own listener is replaced: the scroll view's other listeners stay.
    StopListening();
    if (auto* s = scrollRect.Get()) {
        host::Ref<ScrollRectRefresh> self(this);
        // Remembers which view received the listener, so StopListening reaches that one even if
        // scrollRect has since been pointed elsewhere.
        listened_ = scrollRect;
        token_ = s->onValueChanged.Subscribe([self](host::Vector2 p) {
            if (auto* r = self.Get())
                r->OnScrollMove(p);
        });
    }
}

void ScrollRectRefresh::OnDisable() {
    StopListening();
}

void ScrollRectRefresh::StopListening() {
    if (auto* s = listened_.Get())
        s->onValueChanged.Unsubscribe(token_);
    listened_.Reset();
}

void ScrollRectRefresh::OnScrollMove(host::Vector2) {
    auto* s = scrollRect.Get();
    auto* content = s ? s->content.Get() : nullptr;
    auto* image = refreshImage.Get();
    if (!content || !image)
        return;
    float maximum = std::max(0.0f, maxDragDown * height);
    // The offset is a stretch of pull that does not count yet. With baseline 0, height 1000,
    // offset 0.05 and maxDragDown 0.2, content at -150 gives 150 - 50 = 100 of 200, so the picture
    // is half opaque.
    float pull = initialPosition - content->GetObject().LocalPosition().y - height * offset;
    pull = std::clamp(pull, 0.0f, maximum);
    // The clamp turns any longer pull into exactly the maximum, so full pull is the one case that
    // gets past this branch.
    if (pull < maximum) {
        image->SetColor({0, 0, 0, maximum > 0 ? pull / maximum : 0});
        image->spritePath = notAcceptedSprite;
        return;
    }
    image->SetColor({1, 1, 1, 1});
    image->spritePath = acceptedSprite;
    // Touches are looked at only during a scroll move at full pull; a finger lifted before that
    // raises nothing.
    for (const host::Touch& t : host::Input::Touches())
        if (t.phase == host::TouchPhase::Ended)
            onRefresh.Raise();
}

} // namespace Orlind::App::Layout
