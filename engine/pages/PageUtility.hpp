#pragma once
#include <set>
#include <string>
#include <vector>

namespace host {
class Scene;
class SceneObject;
} // namespace host

namespace Wendle::Engine {

class Page;

// Static helpers around pages.
class PageUtility {
public:
    // The first Page on the object or, going up, on its parents; null for a missing object or when there is none.
    static Page* GetContainingPage(const host::SceneObject* object);
    // The Page on the first root object of the scene that has one, else null.
    static Page* GetPageFromScene(const host::Scene* scene);
    // The page of the platform's active scene.
    static Page* GetOpenPage();
    // Both objects lie on the same page; two objects outside any page count as on the same page.
    static bool AreObjectsOnSamePage(const host::SceneObject* a, const host::SceneObject* b);
    // A new page object named `name` with a child "Root" that is its content (authoring).
    static host::SceneObject& CreatePage(const std::string& name);
    // The pages reachable from the page at `pageIndex` of `pageNames`, from the page links under its content
    // (inactive ones included) and from page swiping in the loaded scenes (authoring).
    static std::set<std::string> GetReachablePages(const std::vector<std::string>& pageNames, int pageIndex,
                                                   const host::SceneObject* contentRoot);
};

} // namespace Wendle::Engine
