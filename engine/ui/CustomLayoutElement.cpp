/*
 * Derives preferred heights from other data: from the element's width and a ratio, or from the
 * label on the same object.
 */
#include "engine/ui/CustomLayoutElement.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(CustomLayoutElement, "Wendle.Engine.CustomLayoutElement");
HOST_REGISTER_COMPONENT(TextPreferredSize, "Wendle.Engine.TextPreferredSize");
HOST_REGISTER_COMPONENT(ForcePageBreak, "Wendle.Engine.ForcePageBreak");

void CustomLayoutElement::Fields(host::FieldVisitor& v) {
    LayoutElement::Fields(v);
    v.Field("aspectRatio", aspectRatio);
}

void CustomLayoutElement::Awake() {
    LayoutElement::Awake();
    host::ui::CheckField(aspectRatio, -1, "CustomLayoutElement on '" + GetObject().Name() + "'", "aspectRatio");
}

float CustomLayoutElement::PreferredHeight() const {
    // A ratio of 0 still counts as set and gives height 0; a width of 300 with 0.5 gives 150.
    if (aspectRatio > -1)
        if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
            float h = r->SizeDelta().x * aspectRatio;
            // This const getter stores the result so that the base getter below can return it; an
            // invalid number leaves the earlier height in place.
            if (host::ui::ValidNumber(h))
                const_cast<CustomLayoutElement*>(this)->SetPreferredHeight(h);
        }
    return LayoutElement::PreferredHeight();
}

void TextPreferredSize::CalculateLayoutInputVertical() {
    // Without a label the preferred height stays as it was.
    if (auto* label = GetObject().GetComponent<host::RichTextLabel>())
        SetPreferredHeight(label->PreferredHeight());
}

} // namespace Wendle::Engine
