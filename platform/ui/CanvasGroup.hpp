#pragma once
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

class SceneObject;

// Alpha, interactivity and hit testing for a subtree. Enabled groups on an object and its ancestors
// combine (alphas multiply; any false flag wins) up to and including a group that ignores its parents.
class CanvasGroup : public Component {
public:
    void Fields(FieldVisitor& v) override;

    float Alpha() const { return alpha_; }
    // Clamped into 0..1; a value that is not a number is refused.
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values that apply to an object.
    static float AlphaOf(const SceneObject& o);
    static bool AllowsInteraction(const SceneObject& o);
    static bool BlocksRaycasts(const SceneObject& o);

protected:
    void Awake() override { SetAlpha(alpha_); }

private:
    float alpha_ = 1;
};

} // namespace host
