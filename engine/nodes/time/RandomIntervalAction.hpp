#pragma once
#include "engine/graph/Action.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

// Starts and stops a repetition: while running, its chain goes on after every wait of a time drawn from
// [minimum, maximum]. Every perform starts a wait of its own, the one that stops the repetition too, so
// stopping and starting again before an older wait has ended leaves two repetitions side by side. Performed
// as a step of a chain, its chain also goes on at once, as after every other action.
class RandomIntervalAction : public Action {
public:
    WENDLE_NODE_INFO("Wait For Time Interval", "Time", false)

    bool playOnEnable = true;
    float minimum = 0;
    float maximum = 0;
    bool running = false;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::FrameTask Repeat();
};

} // namespace Wendle::Engine
