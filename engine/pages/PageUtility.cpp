/*
 * Looks up pages in the object tree and works out which pages a page can lead to. The lookups
 * answer null when the object, the scene or the Page is missing, so the caller has to test the
 * result. Reachability combines the link components under a page's content, filtered against the
 * given page list, with the list neighbours that a link or a swipe source can turn to.
 */
#include "engine/pages/PageUtility.hpp"

#include <algorithm>

#include "engine/pages/IPageLink.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "scenes/SceneManager.hpp"

namespace Wendle::Engine {

Page* PageUtility::GetContainingPage(const host::SceneObject* object) {
    if (!object || !object->IsAlive())
        return nullptr;
    return object->GetComponentInParent<Page>();
}

Page* PageUtility::GetPageFromScene(const host::Scene* scene) {
    if (!scene)
        return nullptr;
    // The root objects themselves are searched, in order, and not their children: a Page deeper in
    // the scene is not found.
    for (host::SceneObject* root : scene->RootObjects())
        if (Page* page = root->GetComponent<Page>())
            return page;
    return nullptr;
}

Page* PageUtility::GetOpenPage() {
    return GetPageFromScene(host::SceneManager::GetActiveScene());
}

bool PageUtility::AreObjectsOnSamePage(const host::SceneObject* a, const host::SceneObject* b) {
    // A null or dead object has no page either, so it matches any other object without one.
    return GetContainingPage(a) == GetContainingPage(b);
}

host::SceneObject& PageUtility::CreatePage(const std::string& name) {
    host::World& world = host::World::Current();
    host::SceneObject& page = world.CreateObject(name);
    host::SceneObject& root = world.CreateObject("Root", nullptr, &page);
    page.AddComponent<Page>().contentRoot = &root;
    return page;
}

std::set<std::string> PageUtility::GetReachablePages(const std::vector<std::string>& pageNames, int pageIndex,
                                                     const host::SceneObject* contentRoot) {
    std::set<std::string> reachable;
    bool linksNext = false;
    bool linksPrevious = false;
    if (contentRoot) {
        for (IPageLink* link : contentRoot->GetComponentsInChildren<IPageLink>(true)) {
            switch (link->LinkTarget()) {
            case IPageLink::Target::NamedPage: {
                std::string name = link->LinkedPageName();
                // A link to a name outside the list is dropped, except for the book's end, which
                // needs no entry in the list.
                bool inList = std::find(pageNames.begin(), pageNames.end(), name) != pageNames.end();
                if (inList || name == MultipageManager::BookEndPageName)
                    reachable.insert(name);
                break;
            }
            case IPageLink::Target::NextPage:
                linksNext = true;
                break;
            case IPageLink::Target::PreviousPage:
                linksPrevious = true;
                break;
            }
        }
    }
    // The world is tested first, so that without one the answer is simply no swiping and nothing
    // is searched.
    bool swiping = host::World::Exists() && host::FindFirstObjectByType<IPageSwipeSource>() != nullptr;
    // With three names, index 2 has no next page because 2 + 1 < 3 fails. A negative index adds
    // neither neighbour.
    if ((swiping || linksNext) && pageIndex >= 0 && pageIndex + 1 < static_cast<int>(pageNames.size()))
        reachable.insert(pageNames[pageIndex + 1]);
    if ((swiping || linksPrevious) && pageIndex > 0 && pageIndex - 1 < static_cast<int>(pageNames.size()))
        reachable.insert(pageNames[pageIndex - 1]);
    return reachable;
}

} // namespace Wendle::Engine
