/*
 * Registers the node and exposes its action field; the trigger itself sits inline in the header's
 * OnEnable.
 */
#include "engine/nodes/layers/OnEnableListener.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(OnEnableListener, "Wendle.Engine.OnEnableListener");

void OnEnableListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("action", action);
}

} // namespace Wendle::Engine
