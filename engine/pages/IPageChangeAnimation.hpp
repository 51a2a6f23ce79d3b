#pragma once
#include <string>

namespace Wendle::Engine {

// The book's animated page turn, as the page nodes see it: turns and go-tos that move the pages on screen
// before the multipage manager changes the current page.
class IPageChangeAnimation {
public:
    virtual ~IPageChangeAnimation() = default;
    // An animated turn by one page.
    virtual void NextPage() = 0;
    virtual void PreviousPage() = 0;
    // Animated go-tos: sliding, fading, and waiting the given seconds before the change.
    virtual void GotToPage(const std::string& pageName) = 0;
    virtual void GotToPageFade(const std::string& pageName) = 0;
    virtual void GotToPageWait(const std::string& pageName, float animationTime) = 0;
    // No turn, drag or go-to is running, so a new one may start.
    virtual bool WillAllowSwipe() const = 0;
};

} // namespace Wendle::Engine
