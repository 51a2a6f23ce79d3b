/*
 * Carries out a page's side of a page change: switching its content and viewport on or off, and
 * running the steps for entering and leaving. Entry raises the static event, sets the session's
 * swipe and zoom flags, notifies the listeners under the page and then sets up hinting; exit
 * notifies its own listeners, rewinds timelines and tears hinting down. Both advance one visit
 * counter, which is how an entry notices that a listener has already moved the book on. Listener
 * lists and the hint scheduler are looked up on first use and kept as weak references.
 */
#include "engine/pages/Page.hpp"

#include "engine/pages/IEnteredPageListener.hpp"
#include "engine/pages/IExitedPageListener.hpp"
#include "engine/pages/IPageHintScheduler.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(Page, "Wendle.Engine.Page");

namespace {

template <class I> std::vector<host::Ref<host::Component>> FindUnder(host::SceneObject& root) {
    std::vector<host::Ref<host::Component>> found;
    for (I* item : root.GetComponentsInChildren<I>(true))
        if (auto* component = dynamic_cast<host::Component*>(item))
            found.emplace_back(component);
    return found;
}

// Calls every listener still alive, in order, until `stop` says so; one that fails is logged and the others
// still run.
template <class I, class Call, class Stop>
void Notify(const std::vector<host::Ref<host::Component>>& listeners, const char* step, Call call, Stop stop) {
    for (const auto& ref : listeners) {
        if (stop())
            return;
        // A listener destroyed since the lookup gives null here; the cast of null is null too, so
        // it is skipped, and the catch below can rely on a live component.
        host::Component* component = ref.Get();
        auto* listener = dynamic_cast<I*>(component);
        if (!listener)
            continue;
        try {
            call(*listener);
        } catch (const std::exception& e) {
            host::Log::Exception(e, component->DebugName() + " " + step);
        }
    }
}

// Runs one call into another piece; a failure is logged and the page steps go on.
template <class Call> void Guarded(const host::Component& owner, const char* step, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        host::Log::Exception(e, owner.DebugName() + " " + step);
    }
}

} // namespace

void Page::Fields(host::FieldVisitor& v) {
    v.Field("contentRoot", contentRoot);
    v.Field("isFirstScene", isFirstScene);
    v.Field("blockSwiping", blockSwiping);
    v.Field("blockZooming", blockZooming);
    v.Field("pageCameraViewport", pageCameraViewport);
    v.Field("index", index);
}

void Page::EnableContent() {
    host::SceneObject* content = contentRoot.Get();
    // Content that is already active returns here, so the viewport is switched only together with
    // the content.
    if (!content || content->ActiveInHierarchy())
        return;
    content->SetActive(true);
    if (auto* viewport = pageCameraViewport.Get())
        viewport->GetObject().SetActive(true);
}

void Page::DisableContent() {
    host::SceneObject* content = contentRoot.Get();
    if (!content || !content->ActiveInHierarchy())
        return;
    content->SetActive(false);
    if (auto* viewport = pageCameraViewport.Get())
        viewport->GetObject().SetActive(false);
}

std::string Page::Name() const {
    host::Scene* scene = GetObject().GetScene();
    return scene ? scene->Name() : std::string();
}

std::vector<host::Ref<host::Component>>& Page::EnteredListeners() {
    // The search runs once, even if it finds nothing; listeners added under the page afterwards
    // are not picked up.
    if (!enteredListeners_)
        enteredListeners_ = FindUnder<IEnteredPageListener>(GetObject());
    return *enteredListeners_;
}

std::vector<host::Ref<host::Component>>& Page::ExitedListeners() {
    if (!exitedListeners_)
        exitedListeners_ = FindUnder<IExitedPageListener>(GetObject());
    return *exitedListeners_;
}

IPageHintScheduler* Page::HintScheduler() {
    // A destroyed scheduler fails this cast, which leads to a new search. One that is not a
    // component is returned but not cached, so it is searched for on each call.
    if (auto* cached = dynamic_cast<IPageHintScheduler*>(hintScheduler_.Get()))
        return cached;
    hintScheduler_.Reset();
    if (!host::World::Exists())
        return nullptr;
    auto* found = host::FindFirstObjectByType<IPageHintScheduler>();
    if (auto* component = dynamic_cast<host::Component*>(found))
        hintScheduler_ = component;
    return found;
}

void Page::RunEntrySteps() {
    const uint32_t entry = ++visitSteps_;
    // If this entry takes number 5 and a listener leaves the page, the exit makes it 6 and this
    // entry stops. Entering again makes it 7, so the older entry still stops.
    auto left = [this, entry] { return visitSteps_ != entry; };

    OnEnter.Raise();
    if (left())
        return;

    BookSession::swipeIsDisabledOnPage = BookSession::swipeIsDisabledGlobally || blockSwiping;
    // Can turn swiping off but not back on: a flag that is already true stays true on a page that
    // allows swiping.
    BookSession::swipeIsDisabled = BookSession::swipeIsDisabled || BookSession::swipeIsDisabledOnPage;
    BookSession::zoomIsDisabledOnPage = BookSession::zoomIsDisabledGlobally || blockZooming;

    Notify<IEnteredPageListener>(
        EnteredListeners(), "OnEnteredPage", [](IEnteredPageListener& l) { l.OnEnteredPage(); }, left);

    if (!left() && !BookSession::HintingDisabled)
        if (auto* scheduler = HintScheduler())
            Guarded(*this, "SetupHintingForPage", [&] { scheduler->SetupHintingForPage(*this); });
}

void Page::RunExitSteps() {
    ++visitSteps_;
    // The stop test is constant false, so a listener that moves the book on does not keep the
    // later ones from running.
    Notify<IExitedPageListener>(
        ExitedListeners(), "OnExitedPage", [](IExitedPageListener& l) { l.OnExitedPage(); }, [] { return false; });
    Guarded(*this, "rewinding timelines", [&] { PageHooks::RewindTimelines(*this); });
    // Does not depend on HintingDisabled, unlike the setup, so hints set up before that flag was
    // turned on are still torn down.
    if (auto* scheduler = HintScheduler())
        Guarded(*this, "TearDownHintingForPage", [&] { scheduler->TearDownHintingForPage(); });
}

} // namespace Wendle::Engine
