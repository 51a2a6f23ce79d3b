#pragma once
#include "engine/nodes/layers/HasLayersActionBase.hpp"

namespace Wendle::Engine {

// Shows or hides its layers by `active`; older books use it where newer ones have the show and hide nodes.
class SetActiveAction : public HasLayersActionBase {
public:
    WENDLE_NODE_INFO("Show or Hide Layer", "Layers", false)
    bool active = false;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Apply(host::SceneObject& element) override { element.SetActive(active); }
};

} // namespace Wendle::Engine
