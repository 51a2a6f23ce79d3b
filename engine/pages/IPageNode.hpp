#pragma once
#include <set>
#include <string>

namespace Wendle::Engine {

// Something that knows which pages can be reached from it.
class IPageNode {
public:
    virtual ~IPageNode() = default;
    virtual std::set<std::string> ReachablePages() const = 0;
    virtual void SetReachablePages(const std::set<std::string>& pages) = 0;
};

} // namespace Wendle::Engine
