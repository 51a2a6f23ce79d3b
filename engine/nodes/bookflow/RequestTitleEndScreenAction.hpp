#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/nodes/bookflow/BookPageManagers.hpp"

namespace Wendle::Engine {

// Goes to the app's end page, which the multipage book appends behind the last page; as GoToSceneAction.
class RequestTitleEndScreenAction : public Action {
public:
    WENDLE_NODE_INFO("Go To Title End Screen", "Book Flow", true)

    void Perform() override;
    std::string ToString() const override { return "Request that the app overlays the title end screen"; }

protected:
    void Awake() override { managers_.Find(); }

private:
    BookPageManagers managers_;
};

} // namespace Wendle::Engine
