/*
 * Works out which pages a subtree leads to and finds, compares and creates pages among the scene
 * objects. The page of an object is the Scene on it or on its nearest parent that has one, and the
 * reachable-page search uses the same lookup to place a next or previous node in the manager's
 * list.
 */
#include "engine/legacy/SceneUtility.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/legacy/PageManager.hpp"
#include "engine/legacy/Scene.hpp"
#include "engine/nodes/bookflow/GoToNextPageAction.hpp"
#include "engine/nodes/bookflow/GoToPreviousPageAction.hpp"
#include "engine/nodes/bookflow/GoToSceneAction.hpp"
#include "objects/World.hpp"

namespace Wendle::Engine::SceneUtility {

std::vector<std::string> GetReachablePages(host::SceneObject& root, const PageManager* manager) {
    if (!manager && host::World::Exists())
        manager = host::FindFirstObjectByType<PageManager>(true);
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (name.empty())
            return;
        std::string page = PageManager::PageNameOf(name);
        if (std::find(names.begin(), names.end(), page) == names.end())
            names.push_back(std::move(page));
    };
    // The page's index is used as its position in the list: on index 3 a next node asks for
    // position 4. With no manager, no containing page or no such position the name is empty, and
    // add drops it.
    auto neighbour = [&](const Action& action, int step) {
        const Scene* scene = GetContainingPage(action.GetObject());
        return manager && scene ? manager->GetPageName(scene->index + step) : std::string();
    };
    for (Action* action : root.GetComponentsInChildren<Action>(true)) {
        // Compares the exact type, so a class derived from one of these actions adds nothing.
        const std::type_info& type = typeid(*action);
        if (type == typeid(GoToSceneAction))
            add(static_cast<GoToSceneAction*>(action)->sceneName);
        else if (type == typeid(GoToNextPageAction))
            add(neighbour(*action, 1));
        else if (type == typeid(GoToPreviousPageAction))
            add(neighbour(*action, -1));
    }
    return names;
}

Scene* GetOpenScene() {
    if (!host::World::Exists())
        return nullptr;
    for (Scene* scene : host::FindObjectsByType<Scene>(true))
        if (scene->IsOpen())
            return scene;
    return nullptr;
}

Scene* GetContainingPage(const host::SceneObject& object) {
    return object.GetComponentInParent<Scene>();
}

// Two objects that are both outside any page compare equal, since both lookups give null.
bool AreObjectsOnSamePage(const host::SceneObject& a, const host::SceneObject& b) {
    return GetContainingPage(a) == GetContainingPage(b);
}

// Needs a current world. The content sits in a child, so hiding it leaves the Scene's own object
// active; index keeps its default of 0 until the caller sets it.
Scene& CreateScene(const std::string& name) {
    host::World& world = host::World::Current();
    host::SceneObject& object = world.CreateObject(name);
    host::SceneObject& root = world.CreateObject("Root", nullptr, &object);
    Scene& scene = object.AddComponent<Scene>();
    scene.root = &root;
    return scene;
}

} // namespace Wendle::Engine::SceneUtility
