#pragma once
#include <string>
#include <vector>

namespace host {
class SceneObject;
}

namespace Wendle::Engine {

class PageManager;
class Scene;

// Helpers around the pages of older books.
namespace SceneUtility {
// The pages the nodes under a page's root send the reader to, in order of first appearance, each once: a
// go-to-scene node its scene name, a next or previous page node the page after or before the containing
// page in the manager's list (the first manager found when none is given).
std::vector<std::string> GetReachablePages(host::SceneObject& root, const PageManager* manager = nullptr);
// The first page whose content is showing, or null.
Scene* GetOpenScene();
// The page on the object or the nearest of its parents, or null.
Scene* GetContainingPage(const host::SceneObject& object);
bool AreObjectsOnSamePage(const host::SceneObject& a, const host::SceneObject& b);
// An object of that name with a child "Root" that holds the page's content (an authoring step).
Scene& CreateScene(const std::string& name);
} // namespace SceneUtility

} // namespace Wendle::Engine
