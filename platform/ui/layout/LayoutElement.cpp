/*
 * Holds hand-set sizes that a layout group reads through the ILayoutElement getters, and asks for
 * a new layout when they change through a setter. The setters all go through Set, which ends in
 * SetDirty, as do enabling and disabling.
 */
#include "ui/layout/LayoutElement.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {

HOST_REGISTER_COMPONENT(LayoutElement, "Host.LayoutElement");

void LayoutElement::Fields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout_);
    v.Field("minWidth", minWidth_);
    v.Field("minHeight", minHeight_);
    v.Field("preferredWidth", preferredWidth_);
    v.Field("preferredHeight", preferredHeight_);
    v.Field("flexibleWidth", flexibleWidth_);
    v.Field("flexibleHeight", flexibleHeight_);
    v.Field("layoutPriority", layoutPriority_);
}

void LayoutElement::Awake() {
    std::string owner = "LayoutElement on '" + GetObject().Name() + "'";
    for (auto [field, name] : {std::pair{&minWidth_, "minWidth"},
                               {&minHeight_, "minHeight"},
                               {&preferredWidth_, "preferredWidth"},
                               {&preferredHeight_, "preferredHeight"},
                               {&flexibleWidth_, "flexibleWidth"},
                               {&flexibleHeight_, "flexibleHeight"}})
        ui::CheckField(*field, -1, owner, name);
}

// The number is checked before anything is stored, so a refused value leaves the old size and the
// layout untouched.
void LayoutElement::Set(float& field, float v) {
    if (!ui::ValidNumber(v)) {
        Log::Error("LayoutElement on '" + GetObject().Name() +
                   "': a size must be a finite number within 1E+09; the change is refused.");
        return;
    }
    // An unchanged value stops here, so setting the same size repeatedly costs no rebuild.
    if (field == v)
        return;
    field = v;
    SetDirty();
}

// Has no active check, so the call from OnDisable still marks the layout. Without a RectTransform
// nothing happens.
void LayoutElement::SetDirty() {
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

} // namespace host
