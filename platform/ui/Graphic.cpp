/*
 * Keeps a graphic's vertex stream in step with its colour and rect. A colour change sets a flag
 * and queues the graphic with CanvasUpdateRegistry; the PreRender stage or an earlier read through
 * Vertices() then rebuilds the stream, and whichever comes second finds nothing left to do. A
 * rebuild fills the stream in PopulateMesh and hands it to the modifiers.
 */
#include "ui/Graphic.hpp"

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace host {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
}

Canvas* Graphic::GetCanvas() const {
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

Color32 Color32::From(const Color& c) {
    auto eight = [](float v) {
        // std::clamp lets NaN through and rounding NaN gives no usable integer, so NaN and both
        // infinities become 0. For example 0.5 gives 127.5, which lround takes to 128.
        float f = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return static_cast<uint8_t>(std::lround(f * 255.0f));
    };
    return {eight(c.r), eight(c.g), eight(c.b), eight(c.a)};
}

void Graphic::SetColor(const Color& c) {
    if (c == color_)
        return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    // A disabled graphic only keeps the flag; OnEnable calls this again and queues it then.
    if (IsAlive() && IsActiveAndEnabled())
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(*this);
}

bool Graphic::VerticesDirty() const {
    if (verticesDirty_)
        return true;
    // A resize sets no flag, so it is found by comparing with the rect of the last build.
    auto* r = GetRectTransform();
    return r && r->GetRect() != builtRect_;
}

const std::vector<UIVertex>& Graphic::Vertices() {
    if (VerticesDirty())
        RebuildVertices();
    return vertices_;
}

void Graphic::Rebuild(CanvasUpdate stage) {
    if (stage == CanvasUpdate::PreRender && VerticesDirty())
        RebuildVertices();
}

void Graphic::PopulateMesh(std::vector<UIVertex>& stream) {
    auto* r = GetRectTransform();
    Rect rect = r ? r->GetRect() : Rect{};
    Color32 c = Color32::From(color_);
    stream.push_back({{rect.xMin(), rect.yMin(), 0}, c});
    stream.push_back({{rect.xMin(), rect.yMax(), 0}, c});
    stream.push_back({{rect.xMax(), rect.yMax(), 0}, c});
    stream.push_back({{rect.xMax(), rect.yMin(), 0}, c});
}

void Graphic::RebuildVertices() {
    // Cleared before the modifiers run, so a SetVerticesDirty() made during the rebuild survives
    // it.
    verticesDirty_ = false;
    auto* r = GetRectTransform();
    builtRect_ = r ? r->GetRect() : Rect{};
    vertices_.clear();
    PopulateMesh(vertices_);
    // Gathered before any modifier runs, so a ModifyMesh that adds or removes components does not
    // alter the list being walked.
    std::vector<Component*> modifiers;
    for (auto& c : GetObject().ComponentList())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<IMeshModifier*>(c.get()))
            modifiers.push_back(c.get());
    for (auto* m : modifiers)
        World::Guard(*m, "ModifyMesh", [&] { dynamic_cast<IMeshModifier*>(m)->ModifyMesh(vertices_); });
}

} // namespace host
