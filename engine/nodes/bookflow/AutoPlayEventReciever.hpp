#pragma once
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "event/Event.hpp"

namespace Wendle::Engine {

// Runs yes while the auto-play mode is on, else no, and from then on listens to the auto-play events:
// each one is logged and its name kept in eventQuery. Every perform adds one more subscription; all of
// them end when the node is destroyed, also one whose object never became active.
class AutoPlayEventReciever : public ConditionAction {
public:
    WENDLE_NODE_INFO("AutoPlay Event Reciever", "AutoPlay", true)

    ~AutoPlayEventReciever() override { EndSubscriptions(); }

    // The name of the last auto-play event received; empty until one arrives. Not serialised.
    std::string eventQuery;

    void Perform() override;
    std::string ToString() const override { return "Is the AutoPlay mode enabled? " + eventQuery; }

protected:
    void OnDestroy() override;

private:
    void Received(const std::string& eventName);
    void EndSubscriptions();

    std::vector<host::EventToken> tokens_;
};

} // namespace Wendle::Engine
