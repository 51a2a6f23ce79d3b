/*
 * Perform reads both operands, computes, and writes the result to a variable of the resolved
 * store. Calculate picks the arithmetic: two integers stay in 32-bit integer arithmetic, while a
 * float on either side turns both into floats. Each kind has its own Apply overload. Non-numbers
 * and unknown operators end in an exception before anything is written.
 */
#include "engine/nodes/logic/CalculateAction.hpp"

#include <limits>
#include <stdexcept>

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {
namespace {

[[noreturn]] void ThrowUnknownOperator() {
    throw std::runtime_error("Unknown operator.");
}

const char* Symbol(CalculateAction::Operator op) {
    switch (op) {
    case CalculateAction::Operator::Add:
        return "+";
    case CalculateAction::Operator::Subtract:
        return "-";
    case CalculateAction::Operator::Multiply:
        return "*";
    case CalculateAction::Operator::Divide:
        return "/";
    }
    // An unknown operator shows as "?" here, so the editor text can still be built where Apply
    // would throw.
    return "?";
}

} // namespace

int32_t CalculateAction::Apply(int32_t a, Operator op, int32_t b) {
    // Unsigned arithmetic wraps without undefined behaviour; converting back to int32_t is modular.
    auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    switch (op) {
    case Operator::Add:
        // 2147483647 + 1 gives -2147483648.
        return static_cast<int32_t>(ua + ub);
    case Operator::Subtract:
        return static_cast<int32_t>(ua - ub);
    case Operator::Multiply:
        return static_cast<int32_t>(ua * ub);
    case Operator::Divide:
        if (b == 0)
            return 0;
        // The quotient 2147483648 does not fit in int32_t, and the plain division would be
        // undefined behaviour.
        if (a == std::numeric_limits<int32_t>::min() && b == -1)
            return a;
        return a / b;
    }
    // The switch has no default, so an operator value outside the four cases ends up here.
    ThrowUnknownOperator();
}

float CalculateAction::Apply(float a, Operator op, float b) {
    switch (op) {
    case Operator::Add:
        return a + b;
    case Operator::Subtract:
        return a - b;
    case Operator::Multiply:
        return a * b;
    case Operator::Divide:
        // There is no zero check as in the integer version: with IEEE floats, 1 / 0 gives infinity
        // and 0 / 0 gives NaN.
        return a / b;
    }
    ThrowUnknownOperator();
}

Variable CalculateAction::Calculate(const Variable& left, Operator op, const Variable& right, Variable result) {
    if (!left.IsNumber() || !right.IsNumber())
        throw std::runtime_error("Calculations can only be performed on numbers.");
    // Integer 7 divided by integer 2 gives 3 in integerValue; with 2.0 on the right it gives 3.5
    // in floatValue.
    if (left.type == Variable::Type::Integer && right.type == Variable::Type::Integer) {
        result.integerValue = Apply(left.integerValue, op, right.integerValue);
        return result;
    }
    // Requires a number, which the check above ensures. Integers beyond 2^24 may be rounded:
    // 16777217 becomes 16777216.
    auto asFloat = [](const Variable& v) {
        return v.type == Variable::Type::Integer ? static_cast<float>(v.integerValue) : v.floatValue;
    };
    result.floatValue = Apply(asFloat(left), op, asFloat(right));
    return result;
}

void CalculateAction::Perform() {
    Variable left = leftHandSide.GetValue(store);
    Variable right = rightHandSide.GetValue(store);
    Store& target = Store::Resolve(store);
    // The target's current value is passed in so that its type and other fields survive. Both
    // operands were read before the write, so a variable can be its own operand, as in x = x + 1.
    Variable result = Calculate(left, operator_, right, target.GetVariable(resultVariableName));
    target.SetValue(resultVariableName, result);
}

std::string CalculateAction::ToString() const {
    return resultVariableName + " = " + leftHandSide.ToString() + " " + Symbol(operator_) + " " +
           rightHandSide.ToString();
}

std::vector<FieldAnnotation> CalculateAction::FieldAnnotations() const {
    auto list = Action::FieldAnnotations();
    list.push_back({"resultVariableName", FieldAnnotation::Kind::VariableRef, "", true, {}, {}, {}});
    return list;
}

void CalculateAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("leftHandSide", leftHandSide);
    // The serialised name differs from the member because `operator` is a C++ keyword.
    v.Field("operator", operator_);
    v.Field("rightHandSide", rightHandSide);
    v.Field("resultVariableName", resultVariableName);
    v.Field("store", store);
}

HOST_REGISTER_COMPONENT(CalculateAction, "Wendle.Engine.CalculateAction");

} // namespace Wendle::Engine
