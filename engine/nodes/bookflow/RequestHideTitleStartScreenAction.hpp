#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Asks the app to skip the title's start screen (its intro).
class RequestHideTitleStartScreenAction : public Action {
public:
    WENDLE_NODE_INFO("Request to Skip Title Start Screen", "Book Flow", true)

    void Perform() override;
    std::string ToString() const override { return "Request that the app skips the title start screen"; }
};

} // namespace Wendle::Engine
