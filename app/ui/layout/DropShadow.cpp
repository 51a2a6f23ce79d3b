/*
 * Builds a soft shadow by putting tinted, shifted and scaled copies of a graphic's vertices ahead
 * of the originals. ModifyMesh does this from the current fields, and the setters mark the graphic
 * dirty so that its mesh is built again. Awake checks values loaded from the scene, while the
 * setters check later ones.
 */
#include "app/ui/layout/DropShadow.hpp"

#include <algorithm>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Graphic.hpp"
#include "ui/UiNumbers.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(DropShadow, "DropShadow");

void DropShadow::Fields(host::FieldVisitor& v) {
    v.Field("shadowColor", shadowColor);
    v.Field("shadowDistance", shadowDistance);
    v.Field("m_UseGraphicAlpha", m_UseGraphicAlpha);
    v.Field("iterations", iterations);
    v.Field("shadowSpread", shadowSpread);
}

void DropShadow::Awake() {
    const std::string owner = "DropShadow on '" + GetObject().Name() + "'";
    host::ui::CheckField(shadowDistance, {1, -1}, owner, "shadowDistance");
    host::ui::CheckField(shadowSpread, {1, 1}, owner, "shadowSpread");
    if (iterations < 0 || iterations > MaxIterations) {
        host::Log::Error(owner + ": 'iterations' must be from 0 to 64; " +
                         std::to_string(std::clamp(iterations, 0, MaxIterations)) + " is used.");
        iterations = std::clamp(iterations, 0, MaxIterations);
    }
}

void DropShadow::ModifyMesh(std::vector<host::UIVertex>& stream) {
    // Leaves the mesh untouched and keeps zero away from the divisions below.
    if (iterations <= 0)
        return;
    // The stream is both input and output, so its vertices are copied before it is cleared.
    const std::vector<host::UIVertex> original = stream;
    stream.clear();
    // Room for all copies plus the originals: 6 vertices with 4 iterations need 30.
    stream.reserve(original.size() * static_cast<size_t>(iterations + 1));
    host::Color32 c = host::Color32::From(shadowColor);
    // The alpha is shared among the overlapping copies: 200 over 4 iterations gives 50 each.
    // Integer division rounds down, so an alpha below the iteration count becomes 0.
    c.a = static_cast<uint8_t>(c.a / iterations);
    for (int i = 0; i < iterations; ++i) {
        // Runs from 0 up to just below 1. With 4 iterations and a distance of 8 the shifts are 0,
        // 2, 4 and 6.
        const float t = static_cast<float>(i) / static_cast<float>(iterations);
        for (const auto& v : original) {
            host::UIVertex copy = v;
            // Spread is a percentage of growth about the mesh's origin: 10 at t = 0.5 scales
            // positions by 1.05.
            copy.position.x = shadowDistance.x * t + v.position.x * (1 + shadowSpread.x * 0.01f * t);
            copy.position.y = shadowDistance.y * t + v.position.y * (1 + shadowSpread.y * 0.01f * t);
            copy.color = c;
            stream.push_back(copy);
        }
    }
    // The originals go last so that they are drawn over the shadow.
    stream.insert(stream.end(), original.begin(), original.end());
}

void DropShadow::MarkGraphic() {
    if (auto* g = GetObject().GetComponent<host::Graphic>())
        g->SetVerticesDirty();
}

void DropShadow::SetEffectColor(host::Color c) {
    shadowColor = c;
    MarkGraphic();
}
// An invalid number is ignored and the previous distance stays.
void DropShadow::SetEffectDistance(host::Vector2 d) {
    if (host::ui::ValidNumber(d))
        shadowDistance = d;
    MarkGraphic();
}
void DropShadow::SetUseGraphicAlpha(bool v) {
    m_UseGraphicAlpha = v;
    MarkGraphic();
}
// Out-of-range counts are clamped silently here, whereas Awake also logs an error.
void DropShadow::SetIterations(int n) {
    iterations = std::clamp(n, 0, MaxIterations);
    MarkGraphic();
}
void DropShadow::SetShadowSpread(host::Vector2 s) {
    if (host::ui::ValidNumber(s))
        shadowSpread = s;
    MarkGraphic();
}

} // namespace Orlind::App::Layout
