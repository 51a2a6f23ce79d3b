/*
 * Looks up the book's managers and resolves the stored references again at each use. The legacy
 * manager and the animation are known only by interface, so they are held as components and cast
 * back when asked for.
 */
#include "engine/nodes/bookflow/BookPageManagers.hpp"

#include "engine/pages/ILegacyPageManager.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "objects/World.hpp"

namespace Wendle::Engine {
namespace {
template <class I> host::Component* FindComponent() {
    if (!host::World::Exists())
        return nullptr;
    // Casts across from the interface to the component that implements it, because the weak
    // reference holds a component.
    return dynamic_cast<host::Component*>(host::FindFirstObjectByType<I>());
}
} // namespace

void BookPageManagers::Find() {
    // Set even when nothing is found, so FindOnce does not repeat a failed search; only a direct
    // Find does.
    searched_ = true;
    multipage_ = MultipageManager::Instance();
    legacy_ = FindComponent<ILegacyPageManager>();
    animation_ = FindComponent<IPageChangeAnimation>();
}

MultipageManager* BookPageManagers::Multipage() const {
    return multipage_.Get();
}
ILegacyPageManager* BookPageManagers::Legacy() const {
    return dynamic_cast<ILegacyPageManager*>(legacy_.Get());
}
IPageChangeAnimation* BookPageManagers::Animation() const {
    return dynamic_cast<IPageChangeAnimation*>(animation_.Get());
}

void BookPageManagers::GoToPage(const std::string& pageName) const {
    if (ILegacyPageManager* legacy = Legacy())
        legacy->GoToPage(pageName);
    else if (MultipageManager* multipage = Multipage())
        multipage->GoToPage(pageName);
}

} // namespace Wendle::Engine
