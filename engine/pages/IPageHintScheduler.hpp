#pragma once

namespace Wendle::Engine {

class Page;

// The hint scheduler of the loaded scenes as pages see it: a component that implements this is handed each
// page on entry, collects the things on it that can be hinted, and lets go of them when the page is left.
class IPageHintScheduler {
public:
    virtual ~IPageHintScheduler() = default;
    virtual void SetupHintingForPage(Page& page) = 0;
    virtual void TearDownHintingForPage() = 0;
};

} // namespace Wendle::Engine
