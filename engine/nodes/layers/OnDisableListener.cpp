/*
 * Turns the disabling of the node into a start of its action chain, after the base class has done
 * its own OnDisable work.
 */
#include "engine/nodes/layers/OnDisableListener.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(OnDisableListener, "Wendle.Engine.OnDisableListener");

void OnDisableListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("action", action);
}

void OnDisableListener::OnDisable() {
    Listener::OnDisable();
    Trigger(action);
}

} // namespace Wendle::Engine
