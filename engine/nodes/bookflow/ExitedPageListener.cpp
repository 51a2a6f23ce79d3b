/*
 * Lists the chain run on leaving the page as the field "action", after Listener's own fields, and
 * registers the component.
 */
#include "engine/nodes/bookflow/ExitedPageListener.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void ExitedPageListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("action", action);
}

HOST_REGISTER_COMPONENT(ExitedPageListener, "Wendle.Engine.ExitedPageListener");

} // namespace Wendle::Engine
