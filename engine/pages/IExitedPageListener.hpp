#pragma once

namespace Wendle::Engine {

// A component under a page that is told when the page is left.
class IExitedPageListener {
public:
    virtual ~IExitedPageListener() = default;
    virtual void OnExitedPage() = 0;
};

} // namespace Wendle::Engine
