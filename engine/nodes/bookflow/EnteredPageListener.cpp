/*
 * Lists the chain's first action as the field "action", after the fields of Listener, and
 * registers the component.
 */
#include "engine/nodes/bookflow/EnteredPageListener.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void EnteredPageListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("action", action);
}

HOST_REGISTER_COMPONENT(EnteredPageListener, "Wendle.Engine.EnteredPageListener");

} // namespace Wendle::Engine
