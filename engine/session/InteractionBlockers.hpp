#pragma once
#include <vector>

#include "engine/session/IBlockInteraction.hpp"
#include "objects/Ref.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// The registry of objects that can block touch on the book's artwork. Duplicates are allowed and the
// order is that of registration.
class InteractionBlockers {
public:
    static void RegisterAsInteractionBlocker(IBlockInteraction* blocker);
    // Removes the blocker's first registration, if any.
    static void UnregisterAsInteractionBlocker(IBlockInteraction* blocker);
    // True when at least one registered blocker does not allow interaction; every blocker is asked, in
    // registration order. A blocker that is a scene object or component and has been destroyed without
    // unregistering is no longer asked.
    static bool IsInteractionBlocked();

    // The registered blockers that are still alive, in registration order.
    static std::vector<IBlockInteraction*> InteractionBlockersList();

    // Empties the registry (tests).
    static void Reset() { blockers_.Reset(); }

private:
    struct Entry {
        IBlockInteraction* blocker = nullptr;
        // Set when the blocker is a host object, so that a destroyed one is never called.
        host::Ref<host::Object> object;
    };
    static bool IsAlive(const Entry& entry) { return !entry.object.IsAssigned() || entry.object; }

    static inline host::RuntimeValue<std::vector<Entry>> blockers_;
};

} // namespace Wendle::Engine
