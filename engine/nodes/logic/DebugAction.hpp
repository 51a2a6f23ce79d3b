#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/store/VariableOrConstant.hpp"

namespace Wendle::Engine {

// Writes the operand's text (a constant's text, or a variable's quoted name) to the log at information level.
class DebugAction : public Action {
public:
    WENDLE_NODE_INFO("Debug Value", "Logic", true)

    VariableOrConstant value;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
