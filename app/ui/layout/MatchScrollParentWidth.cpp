/*
 * Copies the scroll view's width to this rect in Awake and again each time this rect reports a
 * size change, until OnDestroy removes the listener. References set in the scene win over the ones
 * Awake looks up.
 */
#include "app/ui/layout/MatchScrollParentWidth.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(MatchScrollParentWidth, "MatchScrollParentWidth");

void MatchScrollParentWidth::Fields(host::FieldVisitor& v) {
    v.Field("scrollRect", scrollRect);
    v.Field("rectTransform", rectTransform);
    v.Field("scrollParentRectTransform", scrollParentRectTransform);
}

void MatchScrollParentWidth::Awake() {
    if (!rectTransform)
        rectTransform = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    // The search starts at the parent object, so a scroll view on this very object is not taken
    // for the one around it.
    if (!scrollRect)
        if (auto* parent = GetObject().Parent())
            scrollRect = host::Ref<host::ScrollRect>(parent->GetComponentInParent<host::ScrollRect>());
    if (!scrollParentRectTransform) {
        if (auto* s = scrollRect.Get())
            scrollParentRectTransform =
                host::Ref<host::RectTransform>(s->GetObject().GetComponent<host::RectTransform>());
        else
            host::Log::Warning("Object " + GetObject().Name() + " doesn't belong to a scroll rect!");
    }
    // The first width is written before the listener exists, so this write does not come back
    // through it.
    FixWidth();
    if (auto* r = rectTransform.Get()) {
        host::Ref<MatchScrollParentWidth> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* m = self.Get())
                m->FixWidth();
        });
    }
}

void MatchScrollParentWidth::OnDestroy() {
    if (auto* r = rectTransform.Get())
        r->sizeChanged.Unsubscribe(sizeToken_);
}

void MatchScrollParentWidth::FixWidth() {
    auto* own = rectTransform.Get();
    auto* parent = scrollParentRectTransform.Get();
    // Without a scroll view Awake has only logged a warning, and the width then stays as it was.
    if (!own || !parent)
        return;
    own->SetSizeDelta({parent->GetRect().width, own->SizeDelta().y});
}

} // namespace Orlind::App::Layout
