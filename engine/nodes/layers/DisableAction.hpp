/*
 * Supplies just the change made to one element; choosing elements, remembering their state and
 * undoing it come from HasLayersActionBase.
 */
#pragma once
#include "engine/nodes/layers/HasLayersActionBase.hpp"

namespace Wendle::Engine {

// Hides its layers.
class DisableAction : public HasLayersActionBase {
public:
    WENDLE_NODE_INFO("Hide Layer", "Layers", false)
    std::string ToString() const override;

protected:
    void Apply(host::SceneObject& element) override { element.SetActive(false); }
};

} // namespace Wendle::Engine
