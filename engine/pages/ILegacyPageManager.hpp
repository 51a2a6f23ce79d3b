#pragma once
#include <string>

namespace Wendle::Engine {

// The page list of older books, as the page nodes see it. A book that has one hands every page change to
// it, also when it has a multipage manager as well.
class ILegacyPageManager {
public:
    virtual ~ILegacyPageManager() = default;
    virtual void NextPage() = 0;
    virtual void PreviousPage() = 0;
    // A name that is not a page is refused with an exception.
    virtual void GoToPage(const std::string& pageName) = 0;
};

} // namespace Wendle::Engine
