#pragma once
#include <string>

#include "engine/store/Store.hpp"
#include "engine/store/Variable.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

// A node operand: a constant, or the live value of a named store variable.
struct VariableOrConstant {
    bool useConstant = false;
    Variable constant;
    std::string variableName;
    // Empty in book data; filled on first use.
    host::Ref<Store> store;

    // The constant, or the named variable's live value. An empty `store` is filled from `preferred` when that
    // is set, else by a search of the loaded scenes; with no store at all it throws.
    Variable GetValue(const host::Ref<Store>& preferred = {});
    // The constant's text, or the variable name in double quotes.
    std::string ToString() const;

    void Fields(host::FieldVisitor& v);
};

} // namespace Wendle::Engine
