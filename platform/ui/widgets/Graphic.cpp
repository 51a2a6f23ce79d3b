/*
 * Gives drawn components their serialized colour and pointer flag, and looks up the canvas and
 * rect anew on each call.
 */
#include "ui/widgets/Graphic.hpp"

#include "objects/SceneObject.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

namespace host {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
}

Canvas* Graphic::GetCanvas() const {
    // A disabled canvas does not end the search; the walk continues to the parents.
    for (SceneObject* o = &GetObject(); o; o = o->Parent())
        for (auto* c : o->GetComponents<Canvas>())
            if (c->IsActiveAndEnabled())
                return c;
    return nullptr;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetObject().GetComponent<RectTransform>();
}

bool Graphic::IsRaycastLocationValid(Vector2) const {
    return true;
}

} // namespace host
