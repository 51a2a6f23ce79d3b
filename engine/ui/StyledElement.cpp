/*
 * Joins several pieces of text, each passed through its optional style sheet, and sets the result
 * on a label.
 */
#include "engine/ui/StyledElement.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Layers.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(StyledElement, "Wendle.Engine.StyledElement");

void StyledElement::StyledString::Fields(host::FieldVisitor& v) {
    v.Field("text", text);
    v.Field("styleSheet", styleSheet);
}

std::string StyledElement::StyledString::GetStyledText() const {
    return styleSheet ? styleSheet->ApplyStyles(text) : text;
}

void StyledElement::Fields(host::FieldVisitor& v) {
    v.Field("styledStrings", styledStrings);
    v.Field("seperateWithNewLine", seperateWithNewLine);
    v.Field("label", label);
}

void StyledElement::UpdateStyles() {
    // With no strings the label keeps the text it has.
    if (styledStrings.empty())
        return;
    // An assigned label wins; otherwise the one on this object is looked up and remembered.
    if (!label)
        label = host::Ref<host::RichTextLabel>(GetObject().GetComponent<host::RichTextLabel>());
    auto* l = label.Get();
    if (!l)
        return;
    std::string text;
    for (size_t i = 0; i < styledStrings.size(); ++i) {
        text += styledStrings[i].GetStyledText();
        // The line break goes between strings, so three strings get two.
        if (seperateWithNewLine && i + 1 < styledStrings.size())
            text += "\n";
    }
    l->SetText(std::move(text));
    // Done after SetText, so it covers the children present then; one added later keeps its layer
    // until the next update.
    for (host::SceneObject* child : l->GetObject().Children())
        if (child->IsAlive())
            child->SetLayer(host::Layers::IgnoreRaycast);
}

bool StyledElement::HasStyleSheet(const StyleSheet& sheet) const {
    // Each string holds its own sheet, so sheets match by content: equal styles in the same order.
    for (const auto& s : styledStrings)
        if (s.styleSheet && *s.styleSheet == sheet)
            return true;
    return false;
}

} // namespace Wendle::Engine
