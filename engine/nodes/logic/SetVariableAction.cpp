/*
 * Writes the node's own value into a store variable, after giving that value the type the store
 * reports for the variable. OnValidate does the same typing during authoring, and the two field
 * annotations tie the name and the value together for the editor.
 */
#include "engine/nodes/logic/SetVariableAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void SetVariableAction::Perform() {
    Store& target = Store::Resolve(store);
    // This must come before SetValue, and it changes the node's own value, which keeps the type
    // afterwards.
    value.type = target.GetVariableType(variableName);
    target.SetValue(variableName, value);
}

std::string SetVariableAction::ToString() const {
    std::string text = value.ToString();
    // Empty value text also gives the general wording, even when a variable is named.
    if (text.empty() || variableName.empty())
        return "Save a value in a variable";
    return "Save the value \"" + text + "\" in \"" + variableName + "\"";
}

std::vector<FieldAnnotation> SetVariableAction::FieldAnnotations() const {
    auto list = Action::FieldAnnotations();
    list.push_back({"variableName", FieldAnnotation::Kind::VariableRef, "value", true, {}, {}, {}});
    list.push_back({"value", FieldAnnotation::Kind::DeriveConstantTypeFromVariable, "variableName", false, {}, {}, {}});
    return list;
}

void SetVariableAction::OnValidate() {
    // With no store found the value keeps its present type.
    if (Store* found = Store::Find(store))
        value.type = found->GetVariableType(variableName);
}

void SetVariableAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("variableName", variableName);
    v.Field("value", value);
    v.Field("store", store);
}

HOST_REGISTER_COMPONENT(SetVariableAction, "Wendle.Engine.SetVariableAction");

} // namespace Wendle::Engine
