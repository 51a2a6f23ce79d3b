/*
 * Compares a store variable with a variable or constant and passes the answer to Branch. The left
 * side can be given by variableName or by leftHandSide; OnValidate brings both into one form, with
 * the variable on the left, and fits the constant's type and the comparison to that variable.
 * Perform relies on that form, because it looks the left side up by name and Compare throws when
 * the types differ.
 */
#include "engine/nodes/logic/ComparisonAction.hpp"

#include <stdexcept>
#include <utility>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {
namespace {

// For numbers only: any type other than Integer is read from floatValue.
float AsFloat(const Variable& v) {
    return v.type == Variable::Type::Integer ? static_cast<float>(v.integerValue) : v.floatValue;
}

bool IsRelational(ComparisonAction::Comparison c) {
    return c == ComparisonAction::Comparison::LessThan || c == ComparisonAction::Comparison::LessThanOrEquals ||
           c == ComparisonAction::Comparison::GreaterThan || c == ComparisonAction::Comparison::GreaterThanOrEquals;
}

// The comparison that holds for (b, a) exactly when `c` holds for (a, b).
ComparisonAction::Comparison Mirrored(ComparisonAction::Comparison c) {
    using C = ComparisonAction::Comparison;
    // 5 < x means the same as x > 5, so LessThan becomes GreaterThan. Equality and difference read
    // the same both ways and fall to the default.
    switch (c) {
    case C::LessThan:
        return C::GreaterThan;
    case C::LessThanOrEquals:
        return C::GreaterThanOrEquals;
    case C::GreaterThan:
        return C::LessThan;
    case C::GreaterThanOrEquals:
        return C::LessThanOrEquals;
    default:
        return c;
    }
}

const char* Word(ComparisonAction::Comparison c) {
    // Indexed by the numeric value of the comparison, so the order of the words must follow the
    // enum; a value outside 0 to 5 gives "?".
    static const char* const words[] = {
        "equal to", "not", "less than", "less that or equal to", "greater than", "greater than or equal to"};
    auto i = static_cast<int>(c);
    return i >= 0 && i < 6 ? words[i] : "?";
}

} // namespace

std::string ComparisonAction::LeftVariableName() const {
    // Lets a node work whose variable is still given only by leftHandSide, before OnValidate has
    // copied the name over.
    if (variableName.empty() && !leftHandSide.useConstant)
        return leftHandSide.variableName;
    return variableName;
}

bool ComparisonAction::Compare(const Variable& left, Comparison comparison, const Variable& right) {
    // This holds for equality too: integer 1 against float 1.0 throws and does not return true.
    if (left.type != right.type)
        throw std::runtime_error("Can not compare values of different types.");
    // Equality is settled here for every type, and an unknown comparison is false. The relational
    // cases break out to the number check below.
    switch (comparison) {
    case Comparison::Equals:
        return left.Equals(right);
    case Comparison::IsDifferent:
        return !left.Equals(right);
    case Comparison::LessThan:
    case Comparison::LessThanOrEquals:
    case Comparison::GreaterThan:
    case Comparison::GreaterThanOrEquals:
        break;
    default:
        return false;
    }
    if (!left.IsNumber() || !right.IsNumber())
        throw std::runtime_error("Can not relationally compare values that are not numbers.");
    // As floats, integers too: integers beyond 2^24 may compare as equal.
    float a = AsFloat(left), b = AsFloat(right);
    // 16777216 and 16777217 both become 16777216 as floats, so LessThan gives false and
    // LessThanOrEquals true. The default can only be GreaterThanOrEquals, as the first switch let
    // nothing else through.
    switch (comparison) {
    case Comparison::LessThan:
        return a < b;
    case Comparison::LessThanOrEquals:
        return a <= b;
    case Comparison::GreaterThan:
        return a > b;
    default:
        return a >= b;
    }
}

void ComparisonAction::Perform() {
    // A constant in leftHandSide is not looked at here; OnValidate has to move it to the right
    // first.
    Variable left = Store::Resolve(store).GetVariable(LeftVariableName());
    Variable right = rightHandSide.GetValue(store);
    Branch(Compare(left, comparison, right));
}

std::string ComparisonAction::ToString() const {
    return "Is " + LeftVariableName() + " " + Word(comparison) + " " + rightHandSide.ToString() + "?";
}

std::vector<FieldAnnotation> ComparisonAction::FieldAnnotations() const {
    auto list = ConditionAction::FieldAnnotations();
    // The two entries point at each other, which ties the type of the right-hand constant to the
    // variable chosen on the left.
    list.push_back({"variableName", FieldAnnotation::Kind::VariableRef, "rightHandSide", true, {}, {}, {}});
    list.push_back(
        {"rightHandSide", FieldAnnotation::Kind::DeriveConstantTypeFromVariable, "variableName", false, {}, {}, {}});
    return list;
}

void ComparisonAction::OnValidate() {
    // Runs only while variableName is empty, and before the type lookup below, which needs the
    // name. With 5 LessThan score, the sides swap, the comparison becomes GreaterThan and
    // variableName becomes "score".
    if (variableName.empty()) {
        if (!leftHandSide.useConstant) {
            variableName = leftHandSide.variableName;
        } else if (rightHandSide.useConstant) {
            // Two constants: the left side becomes an empty variable reference.
            leftHandSide = VariableOrConstant{};
        } else {
            // A constant on the left of a variable: swap the sides, mirroring the comparison so that it keeps
            // its meaning.
            std::swap(leftHandSide, rightHandSide);
            comparison = Mirrored(comparison);
            variableName = leftHandSide.variableName;
        }
    }
    // Without a store the variable's type is unknown, so the constant and the comparison stay as
    // they are.
    Store* found = Store::Find(store);
    if (!found)
        return;
    Variable::Type type = found->GetVariableType(variableName);
    // Only the type tag changes, with no conversion of the stored value. Without it Compare would
    // throw for a constant of another type.
    if (rightHandSide.useConstant)
        rightHandSide.constant.type = type;
    // Compare would throw for an ordering of booleans. The warning comes before the reset because
    // it prints the comparison being replaced.
    if (type == Variable::Type::Boolean && IsRelational(comparison)) {
        host::Log::Warning("A Wendle Graph on \"" + GetObject().Name() + "\" contained a boolean comparisson " +
                           host::EnumToString(comparison) + " which is invalid. It has been reset to 'Equals'");
        comparison = Comparison::Equals;
    }
}

void ComparisonAction::Fields(host::FieldVisitor& v) {
    ConditionAction::Fields(v);
    v.Field("variableName", variableName);
    v.Field("leftHandSide", leftHandSide);
    v.Field("comparison", comparison);
    v.Field("rightHandSide", rightHandSide);
    v.Field("store", store);
}

HOST_REGISTER_COMPONENT(ComparisonAction, "Wendle.Engine.ComparisonAction");

} // namespace Wendle::Engine
