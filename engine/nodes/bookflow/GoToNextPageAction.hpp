/*
 * Fixes the direction of PageTurnAction to forward and names the next page as its link target, so
 * the node needs no page name.
 */
#pragma once
#include <string>

#include "engine/nodes/bookflow/PageTurnAction.hpp"
#include "engine/pages/IPageLink.hpp"

namespace Wendle::Engine {

// Turns to the next page.
class GoToNextPageAction : public PageTurnAction, public IPageLink {
public:
    WENDLE_NODE_INFO("Go to Next Page", "Book Flow", true)

    GoToNextPageAction() : PageTurnAction(true) {}

    std::string ToString() const override { return "Go to next page"; }
    Target LinkTarget() const override { return Target::NextPage; }
};

} // namespace Wendle::Engine
