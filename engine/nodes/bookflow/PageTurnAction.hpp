#pragma once
#include "engine/graph/Action.hpp"
#include "engine/nodes/bookflow/BookPageManagers.hpp"

namespace Wendle::Engine {

// The step shared by the next-page and previous-page nodes: a legacy page manager turns the page when the
// book has one; else, with `swipe` and a page-turn animation, the turn is animated; else the multipage
// manager turns it at once. A book without any page manager does nothing.
class PageTurnAction : public Action {
public:
    // Animate the turn; older books store it as "animate".
    bool swipe = false;

    void Perform() override;
    void Fields(host::FieldVisitor& v) override;

protected:
    explicit PageTurnAction(bool forward) : forward_(forward) {}
    // The managers are found each time the node is enabled.
    void OnEnable() override { managers_.Find(); }

private:
    bool forward_;
    BookPageManagers managers_;
};

} // namespace Wendle::Engine
