/*
 * Tests the session flag, then the component, then the blockers; the first that refuses settles it
 * and the rest are skipped.
 */
#include "engine/touch/TouchBlocking.hpp"

#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "objects/Component.hpp"

namespace Wendle::Engine {

bool IsTouchBlocked(const host::Component& receiver) {
    return BookSession::interactionIsDisabled || !receiver.IsActiveAndEnabled() ||
           InteractionBlockers::IsInteractionBlocked();
}

} // namespace Wendle::Engine
