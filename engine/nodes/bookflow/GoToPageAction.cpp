/*
 * Checks that the managers exist and that a turn may start, then hands pageName to the book or to
 * the page-turn animation, as animationName says. A request that fails a check is dropped, not
 * queued.
 */
#include "engine/nodes/bookflow/GoToPageAction.hpp"

#include "engine/nodes/bookflow/PageNameText.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void GoToPageAction::Perform() {
    // Once a search has run, this does not look again, so a manager that appears later stays
    // unknown to this node.
    managers_.FindOnce();
    IPageChangeAnimation* animation = managers_.Animation();
    MultipageManager* book = managers_.Multipage();
    if (!animation || !book) {
        // The warning names one missing part; when both are missing it names the animation.
        host::Log::Warning(DebugName() + ": the book has no " +
                           (animation ? "multipage manager" : "page-turn animation") +
                           ", so the animated go-to page node does nothing.");
        return;
    }
    // This applies to "cut" too, although that change bypasses the animation.
    if (!animation->WillAllowSwipe() || !book->AreReachablePagesReady())
        return;
    if (animationName == "cut")
        book->GoToPage(pageName);
    else if (animationName == "fade")
        animation->GotToPageFade(pageName);
    else if (animationName == "swipe")
        animation->GotToPage(pageName);
    else if (animationName == "custom")
        animation->GotToPageWait(pageName, animationTime);
}

std::string GoToPageAction::ToString() const {
    return PageNameText::GoToPage(pageName);
}

void GoToPageAction::OnValidate() {
    PageNameText::Validate(*this, pageName);
}

void GoToPageAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("pageName", pageName);
    v.Field("animationName", animationName);
    v.Field("animationTime", animationTime);
}

HOST_REGISTER_COMPONENT(GoToPageAction, "Wendle.Engine.GoToPageAction");

} // namespace Wendle::Engine
