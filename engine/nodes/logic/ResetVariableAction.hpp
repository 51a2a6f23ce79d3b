/*
 * Declares a step that holds a variable's name and a store reference, and looks the store up only
 * when it runs.
 */
#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/store/Store.hpp"

namespace Wendle::Engine {

// Puts a store variable back to its design value.
class ResetVariableAction : public Action {
public:
    WENDLE_NODE_INFO("Reset Variable", "Logic", true)

    std::string variableName;
    // Goes through Store::Resolve on every run, so a changed reference takes effect at the next
    // Perform.
    host::Ref<Store> store;

    void Perform() override;
    BookMetadata::EngineVersion GetMinimumVersion() const override;
    std::string ToString() const override;
    std::vector<FieldAnnotation> FieldAnnotations() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
