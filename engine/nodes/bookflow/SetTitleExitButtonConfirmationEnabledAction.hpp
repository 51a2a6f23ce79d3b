#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Obsolete: older books still hold it, and it does nothing.
class SetTitleExitButtonConfirmationEnabledAction : public Action {
public:
    WENDLE_NODE_INFO("Enable or Disable Exit Buttom Confirmation (Obsolete)", "Obsolete", true)

    void Perform() override;
    std::string ToString() const override { return "Obsolete. Will do nothing"; }
};

} // namespace Wendle::Engine
