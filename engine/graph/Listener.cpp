/*
 * Announces the input to subscribers first, then runs the chosen links, skipping null pointers.
 */
#include "engine/graph/Listener.hpp"

namespace Wendle::Engine {

void Listener::Trigger(std::initializer_list<const host::Ref<Action>*> links) {
    CallOnInputReceived(nullptr);
    for (auto* link : links)
        if (link)
            ActionExtensions::Do(*link, this);
}

} // namespace Wendle::Engine
