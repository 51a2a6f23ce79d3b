/*
 * Turns one page in the direction fixed at construction, trying the legacy manager, then the
 * animation, then the multipage manager. Exactly one of them gets the request, since each earlier
 * choice returns.
 */
#include "engine/nodes/bookflow/PageTurnAction.hpp"

#include "engine/pages/ILegacyPageManager.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void PageTurnAction::Perform() {
    // A page scene may have loaded before the book's managers: look again while none is known.
    if (!managers_.Legacy() && !managers_.Multipage())
        managers_.Find();
    if (ILegacyPageManager* legacy = managers_.Legacy()) {
        forward_ ? legacy->NextPage() : legacy->PreviousPage();
        return;
    }
    MultipageManager* book = managers_.Multipage();
    if (!book)
        return;
    // With swipe set but no animation in the book, control falls through to the plain turn below.
    if (swipe)
        if (IPageChangeAnimation* animation = managers_.Animation()) {
            forward_ ? animation->NextPage() : animation->PreviousPage();
            return;
        }
    forward_ ? book->NextPage() : book->PreviousPage();
}

void PageTurnAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("swipe", swipe, host::FormerName{"animate"});
}

} // namespace Wendle::Engine
