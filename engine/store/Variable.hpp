#pragma once
#include <cstdint>
#include <string>

#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// A typed value of the book's variable store. It carries all four kinds of value at once; `type` says
// which one counts.
struct Variable {
    enum class Type : int32_t { String = 0, Boolean = 1, Integer = 2, Float = 3 };

    Type type = Type::String;
    std::string stringValue;
    bool booleanValue = false;
    int32_t integerValue = 0;
    float floatValue = 0;

    static Variable OfString(std::string value);
    static Variable OfBoolean(bool value);
    static Variable OfInteger(int32_t value);
    static Variable OfFloat(float value);

    bool IsNumber() const { return type == Type::Integer || type == Type::Float; }
    // False for another type; otherwise the values of that type (text by exact ordinal equality).
    // A corrupt type value throws "Unknown type.".
    bool Equals(const Variable& other) const;
    // The value of its type as text; a corrupt type value throws "Unknown type.".
    std::string ToString() const;
    // Whether the type is one of the four known ones.
    static bool IsKnownType(Type type);

    void Fields(host::FieldVisitor& v);
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::Variable::Type, {Wendle::Engine::Variable::Type::String, "String"},
                {Wendle::Engine::Variable::Type::Boolean, "Boolean"},
                {Wendle::Engine::Variable::Type::Integer, "Integer"}, {Wendle::Engine::Variable::Type::Float, "Float"});
