#include "engine/nodes/logic/DebugAction.hpp"

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void DebugAction::Perform() {
    // The operand's own text: the constant's text, or the variable's name in quotes.
    host::Log::Info(value.ToString());
}

std::string DebugAction::ToString() const {
    return value.useConstant ? "Print: " + value.ToString() : "Print value of " + value.ToString();
}

void DebugAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("value", value);
}

HOST_REGISTER_COMPONENT(DebugAction, "Wendle.Engine.DebugAction");

} // namespace Wendle::Engine
