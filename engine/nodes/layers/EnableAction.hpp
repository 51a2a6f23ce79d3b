/*
 * Supplies just the step that shows one element, while HasLayersActionBase decides which elements
 * get it and restores them later.
 */
#pragma once
#include "engine/nodes/layers/HasLayersActionBase.hpp"

namespace Wendle::Engine {

// Shows its layers.
class EnableAction : public HasLayersActionBase {
public:
    WENDLE_NODE_INFO("Show Layer", "Layers", false)
    std::string ToString() const override;

protected:
    void Apply(host::SceneObject& element) override { element.SetActive(true); }
};

} // namespace Wendle::Engine
