#pragma once
#include "engine/graph/Action.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

// Goes on with its chain `time` seconds of game time after it was performed. Every perform waits on its
// own; deactivating the node's object cancels every pending wait.
class WaitAction : public Action {
public:
    WENDLE_NODE_INFO("Wait For Amount of Time", "Time", false)

    float time = 0;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    bool RunsAndThenItself() const override { return true; }

private:
    host::FrameTask Wait();
};

} // namespace Wendle::Engine
