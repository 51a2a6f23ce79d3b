#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/nodes/bookflow/BookPageManagers.hpp"
#include "engine/pages/IPageLink.hpp"

namespace Wendle::Engine {

// Goes to a page by name with a chosen animation (obsolete): "cut" changes the page at once, "fade",
// "swipe" and "custom" (waiting animationTime seconds) go through the page-turn animation. It needs the
// page-turn animation and the multipage manager, found when the node is created, and starts nothing while
// a turn is running or the current page's reachable pages are still loading.
class GoToPageAction : public Action, public IPageLink {
public:
    WENDLE_NODE_INFO("Go to Page(animated)", "Obsolete", true)

    std::string pageName;
    // "cut", "fade", "swipe" or "custom", compared exactly; any other text does nothing.
    std::string animationName;
    // Seconds, for "custom".
    float animationTime = 0;

    void Perform() override;
    std::string ToString() const override;
    Target LinkTarget() const override { return Target::NamedPage; }
    std::string LinkedPageName() const override { return pageName; }
    void Fields(host::FieldVisitor& v) override;

    // Authoring check: an empty page name is an error.
    void OnValidate();

protected:
    void Awake() override { managers_.Find(); }

private:
    BookPageManagers managers_;
};

} // namespace Wendle::Engine
