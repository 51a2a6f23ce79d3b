/*
 * Resolves the store when the step runs and asks it to reset the named variable.
 */
#include "engine/nodes/logic/ResetVariableAction.hpp"

#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

void ResetVariableAction::Perform() {
    Store::Resolve(store).ResetValue(variableName);
}

BookMetadata::EngineVersion ResetVariableAction::GetMinimumVersion() const {
    // Max keeps a higher requirement from the base class, so the result is never below 0.19.
    return BookMetadata::EngineVersion::Max(Action::GetMinimumVersion(), {0, 19});
}

std::string ResetVariableAction::ToString() const {
    // A name made only of spaces counts as blank too and gives the general text.
    if (host::text::IsBlank(variableName))
        return "Reset the value of a variable";
    return "Reset the value of the variable \"" + variableName + "\"";
}

std::vector<FieldAnnotation> ResetVariableAction::FieldAnnotations() const {
    auto list = Action::FieldAnnotations();
    list.push_back({"variableName", FieldAnnotation::Kind::VariableRef, "", true, {}, {}, {}});
    return list;
}

void ResetVariableAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("variableName", variableName);
    v.Field("store", store);
}

HOST_REGISTER_COMPONENT(ResetVariableAction, "Wendle.Engine.ResetVariableAction");

} // namespace Wendle::Engine
