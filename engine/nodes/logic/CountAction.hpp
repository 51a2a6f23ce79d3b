#pragma once
#include <cstdint>
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Counts how often the chain passed and runs under, match or over against countTo.
class CountAction : public Action {
public:
    WENDLE_NODE_INFO("Count to Amount", "Logic", true)

    int32_t countTo = 0;
    bool resetWhenHidden = true;
    host::Ref<Action> under;
    host::Ref<Action> match;
    host::Ref<Action> over;
    // Run time only; not saved.
    int32_t count = 0;

    void Perform() override;
    BookMetadata::EngineVersion GetMinimumVersion() const override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    // Hiding the node's object starts the count again, unless resetWhenHidden is off.
    void OnDisable() override;
};

} // namespace Wendle::Engine
