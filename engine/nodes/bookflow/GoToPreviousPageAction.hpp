/*
 * Fixes the direction of PageTurnAction to backward and names the previous page as its link
 * target, so the node needs no page name.
 */
#pragma once
#include <string>

#include "engine/nodes/bookflow/PageTurnAction.hpp"
#include "engine/pages/IPageLink.hpp"

namespace Wendle::Engine {

// Turns to the previous page.
class GoToPreviousPageAction : public PageTurnAction, public IPageLink {
public:
    WENDLE_NODE_INFO("Go to Previous Page", "Book Flow", true)

    GoToPreviousPageAction() : PageTurnAction(false) {}

    std::string ToString() const override { return "Go to previous page"; }
    Target LinkTarget() const override { return Target::PreviousPage; }
};

} // namespace Wendle::Engine
