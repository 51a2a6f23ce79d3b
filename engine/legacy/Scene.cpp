/*
 * Shows and hides the content of a page and runs the steps tied to opening, entering and leaving
 * it. Showing and entering are separate calls: EnableContent runs the onOpen chain, RunEntrySteps
 * calls the listeners. Listeners are searched for on first use and kept as references, so each
 * later run tests again whether they are alive and active.
 */
#include "engine/legacy/Scene.hpp"

#include "engine/pages/IEnteredPageListener.hpp"
#include "engine/pages/IExitedPageListener.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(Scene, "Wendle.Engine.Scene");

namespace {

// Inactive components are collected too, because the list is kept and one of them may be active by
// a later run; Notify does that test.
template <class I> std::vector<host::Ref<host::Component>> FindUnder(host::SceneObject& object) {
    std::vector<host::Ref<host::Component>> found;
    for (I* item : object.GetComponentsInChildren<I>(true))
        if (auto* component = dynamic_cast<host::Component*>(item))
            found.emplace_back(component);
    return found;
}

// Calls every listener still alive and active, in order; one that fails is logged and the others still run.
template <class I, class Call>
void Notify(const std::vector<host::Ref<host::Component>>& listeners, const char* step, Call call) {
    for (const auto& ref : listeners) {
        host::Component* component = ref.Get();
        auto* listener = dynamic_cast<I*>(component);
        // A dead reference gives a null component, and the cast of null is null, so this one test
        // covers both before the component is used.
        if (!listener || !component->IsActiveAndEnabled())
            continue;
        try {
            call(*listener);
        } catch (const std::exception& e) {
            host::Log::Exception(e, component->DebugName() + " " + step);
        }
    }
}

} // namespace

void Scene::Fields(host::FieldVisitor& v) {
    v.Field("canvas", canvas);
    v.Field("index", index);
    v.Field("isFirstScene", isFirstScene);
    v.Field("onOpen", onOpen);
    v.Field("root", root);
}

bool Scene::IsOpen() const {
    host::SceneObject* content = root.Get();
    return content && content->ActiveInHierarchy();
}

void Scene::EnableContent() {
    host::SceneObject* content = root.Get();
    if (!content)
        return;
    if (!content->ActiveInHierarchy()) {
        content->SetActive(true);
        openRan_ = false;
    }
    // Content under an inactive parent stays hidden even after SetActive(true). onOpen is then
    // held back with openRan_ still false, so a later call can run it.
    if (openRan_ || !content->ActiveInHierarchy())
        return;
    // Set before the chain runs, so a call back into EnableContent from within it does not start
    // it again.
    openRan_ = true;
    ActionExtensions::Do(onOpen, nullptr);
}

void Scene::DisableContent() {
    host::SceneObject* content = root.Get();
    if (!content || !content->ActiveInHierarchy())
        return;
    content->SetActive(false);
    openRan_ = false;
}

void Scene::RunEntrySteps() {
    if (!enteredListeners_)
        enteredListeners_ = FindUnder<IEnteredPageListener>(GetObject());
    Notify<IEnteredPageListener>(*enteredListeners_, "OnEnteredPage",
                                 [](IEnteredPageListener& l) { l.OnEnteredPage(); });
}

void Scene::RunExitSteps() {
    if (!exitedListeners_)
        exitedListeners_ = FindUnder<IExitedPageListener>(GetObject());
    Notify<IExitedPageListener>(*exitedListeners_, "OnExitedPage", [](IExitedPageListener& l) { l.OnExitedPage(); });
}

} // namespace Wendle::Engine
