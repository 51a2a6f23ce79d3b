#pragma once
#include <string>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

class MultipageManager;
class ILegacyPageManager;
class IPageChangeAnimation;

// The book's page managers as a page node keeps them: the multipage manager, the legacy page manager and
// the page-turn animation, found by a search of the loaded scenes and held weakly, so a manager destroyed
// since reads as missing.
class BookPageManagers {
public:
    // Searches the loaded scenes for all three again.
    void Find();
    // Searches once, for a node whose creation step has not run (its object was never active).
    void FindOnce() {
        if (!searched_)
            Find();
    }

    MultipageManager* Multipage() const;
    ILegacyPageManager* Legacy() const;
    IPageChangeAnimation* Animation() const;

    // To the named page: through the legacy page manager when there is one, else through the multipage
    // manager, else nothing. An unknown name is refused by the manager before anything changes.
    void GoToPage(const std::string& pageName) const;

private:
    host::Ref<MultipageManager> multipage_;
    host::Ref<host::Component> legacy_;
    host::Ref<host::Component> animation_;
    bool searched_ = false;
};

} // namespace Wendle::Engine
