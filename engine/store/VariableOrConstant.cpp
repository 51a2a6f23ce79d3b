/*
 * Supplies an operand's value from its constant or by looking the name up in a store.
 */
#include "engine/store/VariableOrConstant.hpp"

#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

Variable VariableOrConstant::GetValue(const host::Ref<Store>& preferred) {
    if (useConstant)
        return constant;
    // The preferred store is kept in the field, so later calls ignore another one while that
    // reference stays set.
    if (!store && preferred)
        store = preferred;
    return Store::Resolve(store).GetVariable(variableName);
}

std::string VariableOrConstant::ToString() const {
    return useConstant ? constant.ToString() : "\"" + variableName + "\"";
}

void VariableOrConstant::Fields(host::FieldVisitor& v) {
    v.Field("useConstant", useConstant);
    v.Field("constant", constant);
    v.Field("variableName", variableName);
    v.Field("store", store);
}

} // namespace Wendle::Engine
