#pragma once
#include "engine/nodes/layers/HasLayersActionBase.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

// Blinks its layers: hidden for times drawn from the open range, shown for times drawn from the closed
// range, for as long as its object stays active.
class Blink : public HasLayersActionBase {
public:
    WENDLE_NODE_INFO("Blink", "Animation", false)

    bool playOnEnable = true;
    float openMinimum = 0;
    float openMaximum = 0;
    float closedMinimum = 0;
    float closedMaximum = 0;
    // The blink phase: the layers are shown while it is set.
    bool has_eyes_closed = false;

    // Starts one more blink cycle.
    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void DoInternal() override;
    void Apply(host::SceneObject& element) override { element.SetActive(has_eyes_closed); }

private:
    host::FrameTask Cycle();
    float NextWait() const;
};

} // namespace Wendle::Engine
