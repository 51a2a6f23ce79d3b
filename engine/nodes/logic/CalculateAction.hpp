#pragma once
#include <cstdint>
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/VariableOrConstant.hpp"

namespace Wendle::Engine {

// Computes left `operator` right into a store variable.
class CalculateAction : public Action {
public:
    WENDLE_NODE_INFO("Do a Calculation", "Logic", true)

    enum class Operator { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

    VariableOrConstant leftHandSide;
    Operator operator_ = Operator::Add; // serialised as "operator"
    VariableOrConstant rightHandSide;
    std::string resultVariableName;
    host::Ref<Store> store;

    void Perform() override;
    std::string ToString() const override;
    std::vector<FieldAnnotation> FieldAnnotations() const override;
    void Fields(host::FieldVisitor& v) override;

    // The result written over `result`: a float result goes into its floatValue, an integer one into its
    // integerValue; its type and other fields stay. Throws for non-numbers and an unknown operator.
    static Variable Calculate(const Variable& left, Operator op, const Variable& right, Variable result);
    // 32-bit arithmetic that wraps around; division truncates toward zero, a zero divisor gives 0, and the
    // smallest integer divided by -1 gives itself (the wrapped result).
    static int32_t Apply(int32_t a, Operator op, int32_t b);
    static float Apply(float a, Operator op, float b);
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::CalculateAction::Operator, {Wendle::Engine::CalculateAction::Operator::Add, "Add"},
                {Wendle::Engine::CalculateAction::Operator::Subtract, "Subtract"},
                {Wendle::Engine::CalculateAction::Operator::Multiply, "Multiply"},
                {Wendle::Engine::CalculateAction::Operator::Divide, "Divide"});
