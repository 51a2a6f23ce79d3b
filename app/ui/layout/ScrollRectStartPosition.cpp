/*
 * Contains two helpers for scroll views: one sets the starting position at each enable, the other
 * subscribes to scrolling while enabled and switches a picture on or off by how far the content
 * has moved.
 */
#include "app/ui/layout/ScrollRectStartPosition.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(ScrollRectStartPosition, "ScrollRectStartPosition");
HOST_REGISTER_COMPONENT(ConditionalShow, "ConditionalShow");

void ScrollRectStartPosition::Fields(host::FieldVisitor& v) {
    v.Field("thisScrollRect", thisScrollRect);
}

void ScrollRectStartPosition::OnEnable() {
    if (!thisScrollRect)
        thisScrollRect = host::Ref<host::ScrollRect>(GetObject().GetComponent<host::ScrollRect>());
    if (auto* s = thisScrollRect.Get())
        s->SetNormalizedPosition({1, 1});
}

void ConditionalShow::Fields(host::FieldVisitor& v) {
    v.Field("targetScrollRect", targetScrollRect);
    v.Field("magnitudeToShow", magnitudeToShow);
}

void ConditionalShow::OnEnable() {
    // Enabling only subscribes; the picture keeps its present state until the view scrolls or
    // Refresh is called.
    if (auto* s = targetScrollRect.Get()) {
        host::Ref<ConditionalShow> self(this);
        listened_ = targetScrollRect;
        token_ = s->onValueChanged.Subscribe([self](host::Vector2) {
            if (auto* c = self.Get())
                c->Refresh();
        });
    }
}

void ConditionalShow::OnDisable() {
    // Unsubscribes from the view remembered at enable time, which may no longer be the one in
    // targetScrollRect.
    if (auto* s = listened_.Get())
        s->onValueChanged.Unsubscribe(token_);
    listened_.Reset();
}

void ConditionalShow::Refresh() {
    auto* s = targetScrollRect.Get();
    auto* content = s ? s->content.Get() : nullptr;
    auto* image = GetObject().GetComponent<host::Image>();
    // Only the Image is switched, not the object, so this component stays active and can show it
    // again. With the default 0.01, a height of 0 hides it and 0.02 shows it.
    if (content && image)
        image->SetEnabled(content->AnchoredPosition().y > magnitudeToShow);
}

} // namespace Orlind::App::Layout
