/*
 * Holds components that push stored settings into other interface elements, and components that
 * tie an element's layout to another rectangle. The first kind moves children, sets a sprite or
 * sets text properties, and acts when its method is called while it is active and enabled. The
 * second kind reads a target's layout values: ContentLayoutElementAdapter watches them for changes
 * frame by frame, while ContentRectAdapter writes the resulting size during a layout pass or on
 * Adapt. Both of these listen to their own rectangle's size while enabled and ask for a new layout
 * through SetDirty.
 */
#include "app/ui/adaptive/ContentTargets.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(ContentChildController, "ContentChildController");
HOST_REGISTER_COMPONENT(ContentImageController, "ContentImageController");
HOST_REGISTER_COMPONENT(ContentTextController, "ContentTextController");
HOST_REGISTER_COMPONENT(ContentLayoutElementAdapter, "ContentLayoutElementAdapter");
HOST_REGISTER_COMPONENT(ContentRectAdapter, "ContentRectAdapter");

// --- ContentChildController

void ContentChildController::Fields(host::FieldVisitor& v) {
    v.Field("setAsLastSibling", setAsLastSibling);
    v.Field("childRectTransform", childRectTransform);
    v.Field("childRectTransformList", childRectTransformList);
}

// Gathers the configured children under this element. A child already directly under it is left
// alone, keeping its place among its siblings, so repeated calls do not reshuffle anything.
void ContentChildController::UpdateParent() {
    if (!IsActiveAndEnabled())
        return;
    host::SceneObject& self = GetObject();
    // Moving an ancestor of this element under it would cut the branch off the hierarchy.
    auto movable = [&self](host::RectTransform* child) {
        return child && child->GetObject().Parent() != &self && !self.IsChildOf(child->GetObject()) &&
               &child->GetObject() != &self;
    };
    if (auto* child = childRectTransform.Get(); movable(child)) {
        // The reference may be empty, which the lambda also refuses, so no separate null test is
        // needed before this.
        child->GetObject().SetParent(&self, false);
        if (setAsLastSibling)
            child->GetObject().SetAsLastSibling();
        else
            child->GetObject().SetAsFirstSibling();
    }
    // Each listed child goes to the front in turn, so the list ends up reversed: A, B, C become C,
    // B, A. They also land ahead of the single child placed above, and setAsLastSibling has no
    // effect on them.
    for (auto& ref : childRectTransformList)
        if (auto* child = ref.Get(); movable(child)) {
            child->GetObject().SetParent(&self, false);
            child->GetObject().SetAsFirstSibling();
        }
}

// --- ContentImageController

void ContentImageController::Fields(host::FieldVisitor& v) {
    v.Field("targetImage", targetImage);
}

void ContentImageController::Apply() {
    auto* image = targetImage.Get();
    if (!IsActiveAndEnabled() || !image)
        return;
    // The sprite is assigned as it stands, with no test for an empty one. It is not among the
    // fields visited above, so it has to be set from code before this call.
    image->SetSprite(replacementSprite);
}

// --- ContentTextController

void ContentTextController::Fields(host::FieldVisitor& v) {
    v.Field("targetText", targetText);
    v.Field("fontSize", fontSize);
    v.Field("enableAutoSizing", enableAutoSizing);
    v.Field("fontSizeMin", fontSizeMin);
    v.Field("fontSizeMax", fontSizeMax);
    v.Field("alignment", alignment);
    v.Field("enableWordWrapping", enableWordWrapping);
    v.Field("overflowMode", overflowMode);
    v.Field("lineSpacing", lineSpacing);
}

void ContentTextController::Apply() {
    auto* label = targetText.Get();
    if (!IsActiveAndEnabled() || !label)
        return;
    // A font size of 0 without auto-sizing means the text is hidden at this layout. With
    // auto-sizing on, a size of 0 still shows it. The remaining settings are written in either
    // case, so a hidden label is up to date when shown again.
    label->GetObject().SetActive(fontSize != 0 || enableAutoSizing);
    label->fontSize = fontSize;
    label->enableAutoSizing = enableAutoSizing;
    label->fontSizeMin = fontSizeMin;
    label->fontSizeMax = fontSizeMax;
    label->alignment = alignment;
    label->enableWordWrapping = enableWordWrapping;
    label->overflowMode = overflowMode;
    label->lineSpacing = lineSpacing;
    // The values above are plain member writes, so the label has to be told afterwards that its
    // layout is out of date.
    label->MarkLayoutDirty();
}

// --- ContentLayoutElementAdapter

void ContentLayoutElementAdapter::Fields(host::FieldVisitor& v) {
    v.Field("m_TargetRectTransform", m_TargetRectTransform);
    v.Field("m_MinWidth", m_MinWidth);
    v.Field("m_MinHeight", m_MinHeight);
    v.Field("m_PreferredWidth", m_PreferredWidth);
    v.Field("m_PreferredHeight", m_PreferredHeight);
}

void ContentLayoutElementAdapter::setTargetRectTransform(host::RectTransform* target) {
    m_TargetRectTransform = host::Ref<host::RectTransform>(target);
    // The cached element belongs to the previous target and must be dropped with it; otherwise the
    // next lookup would go on returning it.
    m_TargetLayoutElement.Reset();
    targetLooked_ = false;
    SetDirty();
}

// Common path for changing a fit mode: the value is stored first, and a layout is requested even
// when it equals the old one.
void ContentLayoutElementAdapter::Set(FitMode& field, FitMode value) {
    field = value;
    SetDirty();
}

// An inactive adapter requests nothing; OnEnable makes up for it by marking the layout when the
// adapter comes back.
void ContentLayoutElementAdapter::SetDirty() {
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
}

const host::ILayoutElement* ContentLayoutElementAdapter::TargetLayoutElement() const {
    // A found element is reused until its reference empties or the target changes. When none was
    // found the search is repeated on the next call, so a layout component added to the target
    // later is picked up.
    if (!targetLooked_ || !m_TargetLayoutElement) {
        targetLooked_ = true;
        m_TargetLayoutElement.Reset();
        if (auto* target = m_TargetRectTransform.Get())
            for (auto& c : target->GetObject().ComponentList())
                if (c->IsAlive() && dynamic_cast<host::ILayoutElement*>(c.get())) {
                    m_TargetLayoutElement = host::Ref<host::Component>(c.get());
                    break;
                }
    }
    return dynamic_cast<const host::ILayoutElement*>(m_TargetLayoutElement.Get());
}

// Turns a fit mode into a length, with 0 for no target element or a mode that does not apply.
float ContentLayoutElementAdapter::Fitting(FitMode mode) const {
    const host::ILayoutElement* element = TargetLayoutElement();
    if (!element)
        return 0;
    // When the target resolves to this very component, its own rectangle supplies the value. With
    // a size of 300 by 80, RectWidth gives 300, RectHeight gives 80 and the other modes give 0.
    // For a different target the two rectangle modes fall to the default below and give 0.
    if (element == this) {
        const auto* own = GetObject().GetComponent<host::RectTransform>();
        if (!own)
            return 0;
        return mode == FitMode::RectWidth ? own->Size().x : mode == FitMode::RectHeight ? own->Size().y : 0;
    }
    switch (mode) {
    case FitMode::MinWidth:
        return element->MinWidth();
    case FitMode::MinHeight:
        return element->MinHeight();
    case FitMode::PreferredWidth:
        return element->PreferredWidth();
    case FitMode::PreferredHeight:
        return element->PreferredHeight();
    default:
        return 0;
    }
}

void ContentLayoutElementAdapter::OnEnable() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        // The callback holds a reference that it checks on each call, not a bare this, so it does
        // nothing once the adapter is gone.
        host::Ref<ContentLayoutElementAdapter> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* s = self.Get())
                s->SetDirty();
        });
    }
    SetDirty();
}

void ContentLayoutElementAdapter::OnDisable() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        // Marked directly, without the active-and-enabled test in SetDirty, so that the layout is
        // redone without this adapter's values.
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

// Compares the target's values with those remembered from earlier frames and requests at most one
// layout, however many of them changed.
void ContentLayoutElementAdapter::Update() {
    const host::ILayoutElement* element = TargetLayoutElement();
    if (!element)
        return;
    bool changed = false;
    auto follow = [&changed](float& previous, float now) {
        if (previous != now) {
            previous = now;
            changed = true;
        }
    };
    // The adapter's own layout values are not polled when it is its own target; the rectangle test
    // below covers that case.
    if (element != this) {
        follow(prevMinHeight, element->MinHeight());
        follow(prevPreferredHeight, element->PreferredHeight());
        follow(prevMinWidth, element->MinWidth());
        follow(prevPreferredWidth, element->PreferredWidth());
    }
    if (const auto* own = GetObject().GetComponent<host::RectTransform>()) {
        const host::Vector2 size = own->Size();
        const float dx = size.x - prevRectSize.x, dy = size.y - prevRectSize.y;
        // Compares squared length, so 1e-10 stands for a distance of 1e-5. A change of 0.003 by
        // 0.004 gives 0.000025 and counts. The remembered size moves only when the test passes, so
        // tiny steps add up until they do count.
        if (dx * dx + dy * dy >= 1e-10f) {
            prevRectSize = size;
            changed = true;
        }
    }
    if (changed)
        SetDirty();
}

// --- ContentRectAdapter

void ContentRectAdapter::Fields(host::FieldVisitor& v) {
    v.Field("targetRectTransform", targetRectTransform);
    v.Field("m_HorizontalFit", m_HorizontalFit);
    v.Field("m_VerticalFit", m_VerticalFit);
}

void ContentRectAdapter::setHorizontalFit(FitMode m) {
    m_HorizontalFit = m;
    SetDirty();
}
void ContentRectAdapter::setVerticalFit(FitMode m) {
    m_VerticalFit = m;
    SetDirty();
}

void ContentRectAdapter::SetDirty() {
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
}

// Gives up the claims on both axes, so that an axis since set to Unconstrained can be edited
// freely again.
void ContentRectAdapter::Release() {
    claims_ = host::DrivenProperties::None;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        r->SetDriven(*this, claims_);
}

// Starts a fresh round: the old claims on both axes are dropped here, and Fit then adds them back
// axis by axis. The vertical axis therefore has to be fitted after this, not before.
void ContentRectAdapter::SetLayoutHorizontal() {
    Release();
    Fit(0);
}

// Fits one axis, 0 for width and 1 for height. An unconstrained axis returns before anything is
// claimed or changed.
void ContentRectAdapter::Fit(int axis) {
    auto* r = GetObject().GetComponent<host::RectTransform>();
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (!r || fit == FitMode::Unconstrained)
        return;
    // The new claims are added to those already held, so fitting the height keeps the claim on the
    // width.
    claims_ = claims_ | (axis == 0 ? host::DrivenProperties::SizeDeltaX | host::DrivenProperties::AnchorMaxX
                                   : host::DrivenProperties::SizeDeltaY | host::DrivenProperties::AnchorMaxY);
    r->SetDriven(*this, claims_);
    host::Vector2 anchorMax = r->AnchorMax();
    // Brings both anchors together on this axis, so that the size delta written below is the size
    // itself and does not depend on the parent's extent.
    host::vec::SetAxis(anchorMax, axis, host::vec::Axis(r->AnchorMin(), axis));
    r->SetAnchorMax(anchorMax);
    host::Vector2 sizeDelta = r->SizeDelta();
    auto* target = targetRectTransform.Get();
    // Begins with the current value, which is what remains when there is no target.
    float size = host::vec::Axis(sizeDelta, axis);
    if (target && fit == FitMode::MinSize)
        size = host::LayoutUtility::GetMinSize(*target, axis);
    else if (target && fit == FitMode::PreferredSize)
        size = host::LayoutUtility::GetPreferredSize(*target, axis);
    auto* element = GetObject().GetComponent<host::LayoutElement>();
    // Without a LayoutElement the size goes straight to the rectangle. With one, it is handed over
    // as a minimum or preferred size and the size delta is left as it was.
    if (!element) {
        host::vec::SetAxis(sizeDelta, axis, size);
        r->SetSizeDelta(sizeDelta);
        return;
    }
    if (fit == FitMode::MinSize)
        axis == 0 ? element->SetMinWidth(size) : element->SetMinHeight(size);
    else if (fit == FitMode::PreferredSize)
        axis == 0 ? element->SetPreferredWidth(size) : element->SetPreferredHeight(size);
}

// Fits both axes at once, outside a layout pass. Unlike SetLayoutHorizontal it needs a target and
// does nothing without one. Release comes first, since Fit only adds claims.
void ContentRectAdapter::Adapt() {
    if (!IsActiveAndEnabled() || !targetRectTransform)
        return;
    Release();
    Fit(0);
    Fit(1);
    SetDirty();
}

void ContentRectAdapter::OnEnable() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        host::Ref<ContentRectAdapter> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* s = self.Get())
                s->SetDirty();
        });
    }
    SetDirty();
}

void ContentRectAdapter::OnDisable() {
    // Claims are dropped before the rebuild is requested, so a disabled adapter no longer holds
    // the size or the anchors.
    Release();
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

} // namespace Orlind::App::UI
