#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Asks the app to close the title.
class ExitTitleAction : public Action {
public:
    WENDLE_NODE_INFO("Request Exit Book", "Book Flow", true)

    void Perform() override;
    std::string ToString() const override { return "Request Exit Book"; }
};

} // namespace Wendle::Engine
