#include "engine/nodes/device/ShakeSimulatorAction.hpp"

#include "engine/nodes/device/ShakeListener.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

HOST_REGISTER_COMPONENT(ShakeSimulatorAction, "ShakeSimulatorAction");

// The simulation carries its own end time rather than a frame task of this node, so it also ends when the
// chain disables or destroys the node (a page turn right after it).
void ShakeSimulatorAction::Perform() {
    Wendle::Engine::ShakeListener::SimulateShake(AxisPowers, SimulationSeconds);
}

void ShakeSimulatorAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("AxisPowers", AxisPowers);
}
