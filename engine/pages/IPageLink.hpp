#pragma once
#include <string>

namespace Wendle::Engine {

// A node on a page that can take the reader to another page: to a page by name, or to the next or the
// previous page. The book's reachable sets are worked out from these (PageUtility::GetReachablePages).
class IPageLink {
public:
    enum class Target { NamedPage, NextPage, PreviousPage };
    virtual ~IPageLink() = default;
    virtual Target LinkTarget() const = 0;
    // The page's name, for a link to a named page.
    virtual std::string LinkedPageName() const { return {}; }
};

// A component that turns pages by swiping; while one is in the loaded scenes every page reaches its
// neighbours.
class IPageSwipeSource {
public:
    virtual ~IPageSwipeSource() = default;
};

} // namespace Wendle::Engine
