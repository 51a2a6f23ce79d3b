#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/MeshModifier.hpp"

namespace Orlind::App::Layout {

// A soft shadow under a graphic: `iterations` faint copies of its mesh, each further along `shadowDistance`
// and spread wider by `shadowSpread` percent, drawn before the graphic itself.
class DropShadow : public host::Component, public host::IMeshModifier {
public:
    // More copies than this would only multiply the mesh; a scene asking for more gets this many.
    static constexpr int MaxIterations = 64;

    void Fields(host::FieldVisitor& v) override;
    void ModifyMesh(std::vector<host::UIVertex>& stream) override;

    host::Color effectColor() const { return shadowColor; }
    void SetEffectColor(host::Color c);
    host::Vector2 EffectDistance() const { return shadowDistance; }
    void SetEffectDistance(host::Vector2 d);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool v);
    int Iterations() const { return iterations; }
    void SetIterations(int n);
    host::Vector2 ShadowSpread() const { return shadowSpread; }
    void SetShadowSpread(host::Vector2 s);

protected:
    void Awake() override;
    void OnEnable() override { MarkGraphic(); }
    void OnDisable() override { MarkGraphic(); }

private:
    void MarkGraphic();

    host::Color shadowColor{0, 0, 0, 0.5f};
    host::Vector2 shadowDistance{1, -1};
    bool m_UseGraphicAlpha = true;
    int iterations = 5;
    host::Vector2 shadowSpread{1, 1};
};

} // namespace Orlind::App::Layout
