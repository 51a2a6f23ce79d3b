/*
 * Builds, compares and prints values tagged with one of four types. The factories set the tag and
 * its matching field and leave the others at their defaults, and Equals and ToString then look at
 * the tagged field alone. The tag can hold a number outside the enum, which falls through each
 * switch to the line after it.
 */
#include "engine/store/Variable.hpp"

#include <stdexcept>
#include <utility>

#include "text/Text.hpp"

namespace Wendle::Engine {
namespace {
[[noreturn]] void ThrowUnknownType() {
    throw std::runtime_error("Unknown type.");
}
} // namespace

Variable Variable::OfString(std::string value) {
    Variable v;
    v.type = Type::String;
    v.stringValue = std::move(value);
    return v;
}
Variable Variable::OfBoolean(bool value) {
    Variable v;
    v.type = Type::Boolean;
    v.booleanValue = value;
    return v;
}
Variable Variable::OfInteger(int32_t value) {
    Variable v;
    v.type = Type::Integer;
    v.integerValue = value;
    return v;
}
Variable Variable::OfFloat(float value) {
    Variable v;
    v.type = Type::Float;
    v.floatValue = value;
    return v;
}

bool Variable::IsKnownType(Type type) {
    switch (type) {
    case Type::String:
    case Type::Boolean:
    case Type::Integer:
    case Type::Float:
        return true;
    }
    return false;
}

bool Variable::Equals(const Variable& other) const {
    if (type != other.type)
        return false;
    // Two values with the same corrupt tag get past the check above and end in the throw;
    // differing tags have already given false.
    switch (type) {
    case Type::String:
        return stringValue == other.stringValue;
    case Type::Boolean:
        return booleanValue == other.booleanValue;
    case Type::Integer:
        return integerValue == other.integerValue;
    case Type::Float:
        // Compared exactly, without a tolerance: NaN differs even from itself, while 0.0 equals
        // -0.0.
        return floatValue == other.floatValue;
    }
    ThrowUnknownType();
}

std::string Variable::ToString() const {
    switch (type) {
    case Type::String:
        return stringValue;
    case Type::Boolean:
        return host::text::Bool(booleanValue);
    case Type::Integer:
        return host::text::Int(integerValue);
    case Type::Float:
        return host::text::Float(floatValue);
    }
    ThrowUnknownType();
}

// All four values are visited whatever the type, so the ones that do not count are carried along
// too.
void Variable::Fields(host::FieldVisitor& v) {
    v.Field("type", type);
    v.Field("stringValue", stringValue);
    v.Field("booleanValue", booleanValue);
    v.Field("integerValue", integerValue);
    v.Field("floatValue", floatValue);
}

} // namespace Wendle::Engine
