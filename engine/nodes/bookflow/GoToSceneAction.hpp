#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "engine/nodes/bookflow/BookPageManagers.hpp"
#include "engine/pages/IPageLink.hpp"

namespace Wendle::Engine {

// Goes to a page by name, through the legacy page manager when the book has one, else through the
// multipage manager; a book without either does nothing. The managers are found when the node is created.
class GoToSceneAction : public Action, public IPageLink {
public:
    WENDLE_NODE_INFO("Go to Page", "Book Flow", true)

    std::string sceneName;

    void Perform() override;
    std::string ToString() const override;
    Target LinkTarget() const override { return Target::NamedPage; }
    std::string LinkedPageName() const override { return sceneName; }
    void Fields(host::FieldVisitor& v) override;

    // Authoring check: an empty page name is an error.
    void OnValidate();

protected:
    void Awake() override { managers_.Find(); }

private:
    BookPageManagers managers_;
};

} // namespace Wendle::Engine
