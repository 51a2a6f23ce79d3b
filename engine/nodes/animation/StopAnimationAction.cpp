/*
 * Registers the stop-animation node and adds its animator reference to the fields that Action
 * already visits.
 */
#include "engine/nodes/animation/StopAnimationAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(StopAnimationAction, "Wendle.Engine.StopAnimationAction");

void StopAnimationAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("animator", animator);
}

} // namespace Wendle::Engine
