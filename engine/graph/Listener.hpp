#pragma once
#include <initializer_list>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// A node that starts node chains when an engine, device or book event occurs.
class Listener : public RuntimeNode {
protected:
    // The event occurred: raise OnInputReceived with no sender, then run each selected link in order.
    void Trigger(std::initializer_list<const host::Ref<Action>*> links);
    void Trigger(const host::Ref<Action>& link) { Trigger({&link}); }
};

} // namespace Wendle::Engine
