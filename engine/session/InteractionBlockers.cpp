/*
 * Keeps one shared list of blockers and asks its living entries whether touch may reach the
 * artwork, pairing each raw pointer with a host reference that shows whether the object still
 * exists.
 */
#include "engine/session/InteractionBlockers.hpp"

#include <algorithm>

namespace Wendle::Engine {

void InteractionBlockers::RegisterAsInteractionBlocker(IBlockInteraction* blocker) {
    if (blocker == nullptr)
        return;
    // The cast gives null for a blocker that is not a host object. Such an entry always counts as
    // alive, so that blocker must unregister before it is freed.
    blockers_->push_back({blocker, host::Ref<host::Object>(dynamic_cast<host::Object*>(blocker))});
}

void InteractionBlockers::UnregisterAsInteractionBlocker(IBlockInteraction* blocker) {
    auto it = std::find_if(blockers_->begin(), blockers_->end(), [&](const Entry& e) { return e.blocker == blocker; });
    if (it != blockers_->end())
        blockers_->erase(it);
}

bool InteractionBlockers::IsInteractionBlocked() {
    // Copied first: a blocker may register or unregister while it is asked.
    auto snapshot = blockers_.Value();
    bool blocked = false;
    for (const auto& entry : snapshot)
        if (IsAlive(entry) && !entry.blocker->InterractionAllowed())
            blocked = true;
    return blocked;
}

std::vector<IBlockInteraction*> InteractionBlockers::InteractionBlockersList() {
    std::vector<IBlockInteraction*> result;
    for (const auto& entry : blockers_.Value())
        if (IsAlive(entry))
            result.push_back(entry.blocker);
    return result;
}

} // namespace Wendle::Engine
