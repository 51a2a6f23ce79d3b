#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/Variable.hpp"

namespace Wendle::Engine {

// Stores a value set in the authoring editor in a store variable.
class SetVariableAction : public Action {
public:
    WENDLE_NODE_INFO("Set Variable", "Logic", true)

    std::string variableName;
    Variable value;
    host::Ref<Store> store;

    // The value takes the variable's type first, so the field of that type is the one stored.
    void Perform() override;
    std::string ToString() const override;
    std::vector<FieldAnnotation> FieldAnnotations() const override;
    void Fields(host::FieldVisitor& v) override;

    // Authoring check: gives the value the type of the store variable.
    void OnValidate();
};

} // namespace Wendle::Engine
