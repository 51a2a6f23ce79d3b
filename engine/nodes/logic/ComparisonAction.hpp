#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/VariableOrConstant.hpp"

namespace Wendle::Engine {

// Compares a store variable with a constant or another variable and runs yes or no.
class ComparisonAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Compare Variables", "Logic", true)

    enum class Comparison {
        Equals = 0,
        IsDifferent = 1,
        LessThan = 2,
        LessThanOrEquals = 3,
        GreaterThan = 4,
        GreaterThanOrEquals = 5
    };

    std::string variableName;
    // The left operand of book data in the older layout; read when variableName is empty.
    VariableOrConstant leftHandSide;
    Comparison comparison = Comparison::Equals;
    VariableOrConstant rightHandSide;
    host::Ref<Store> store;

    void Perform() override;
    std::string ToString() const override;
    std::vector<FieldAnnotation> FieldAnnotations() const override;
    void Fields(host::FieldVisitor& v) override;

    // The name of the left operand's variable, from either layout.
    std::string LeftVariableName() const;
    // The test itself; throws for operands of different types and for a relational test of non-numbers.
    static bool Compare(const Variable& left, Comparison comparison, const Variable& right);

    // Authoring check: moves the older layout into variableName, gives a constant operand the variable's
    // type, and resets a relational comparison of a Boolean variable to Equals with a warning.
    void OnValidate();
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::ComparisonAction::Comparison,
                {Wendle::Engine::ComparisonAction::Comparison::Equals, "Equals"},
                {Wendle::Engine::ComparisonAction::Comparison::IsDifferent, "IsDifferent"},
                {Wendle::Engine::ComparisonAction::Comparison::LessThan, "LessThan"},
                {Wendle::Engine::ComparisonAction::Comparison::LessThanOrEquals, "LessThanOrEquals"},
                {Wendle::Engine::ComparisonAction::Comparison::GreaterThan, "GreaterThan"},
                {Wendle::Engine::ComparisonAction::Comparison::GreaterThanOrEquals, "GreaterThanOrEquals"});
