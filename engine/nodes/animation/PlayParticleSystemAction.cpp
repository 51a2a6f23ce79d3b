/*
 * Registers the particle node under its component name and adds its one reference to the fields
 * inherited from Action.
 */
#include "engine/nodes/animation/PlayParticleSystemAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PlayParticleSystemAction, "Wendle.Engine.PlayParticleSystemAction");

void PlayParticleSystemAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("myParticleSystem", myParticleSystem);
}

} // namespace Wendle::Engine
