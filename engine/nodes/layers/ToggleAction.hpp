#pragma once
#include "engine/nodes/layers/HasLayersActionBase.hpp"

namespace Wendle::Engine {

// Flips each layer between shown and hidden.
class ToggleAction : public HasLayersActionBase {
public:
    WENDLE_NODE_INFO("Toggle Layer", "Layers", false)
    std::string ToString() const override;

protected:
    void Apply(host::SceneObject& element) override { element.SetActive(!element.ActiveSelf()); }
};

} // namespace Wendle::Engine
