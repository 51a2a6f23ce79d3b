#pragma once

namespace Wendle::Engine {

// A component under a page that is told when the page has been entered.
class IEnteredPageListener {
public:
    virtual ~IEnteredPageListener() = default;
    virtual void OnEnteredPage() = 0;
};

} // namespace Wendle::Engine
