#include "engine/pages/MultipageManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClosePageEvent.hpp"
#include "engine/analytics/OpenPageEvent.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/pages/PageUtility.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(MultipageManager, "Wendle.Engine.MultipageManager");

namespace {
// The settings events of the book session carry the current page index of the book's multipage manager.
int32_t CurrentPageIndexOfBook() {
    MultipageManager* manager = MultipageManager::Instance();
    return manager ? manager->currentPageIndex() : -1;
}
const bool pageIndexSourceInstalled = (BookSession::SetCurrentPageIndexSource(&CurrentPageIndexOfBook), true);
} // namespace

void MultipageManager::Fields(host::FieldVisitor& v) {
    Singleton::Fields(v);
    v.Field("pageWrappers", pageWrappers);
}

// ---- Lookups ----

void MultipageManager::RebuildPagesByName() {
    pagesByName_.clear();
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        pagesByName_.emplace(pageWrappers[i].name, i);
}

const MultipageManager::PageWrapper* MultipageManager::FindPage(const std::string& pageName) const {
    auto it = pagesByName_.find(pageName);
    if (it != pagesByName_.end() && it->second < pageWrappers.size() && pageWrappers[it->second].name == pageName)
        return &pageWrappers[it->second];
    // The list was changed behind the map's back: look through it.
    for (const auto& page : pageWrappers)
        if (page.name == pageName)
            return &page;
    return nullptr;
}

MultipageManager::PageWrapper* MultipageManager::FindPage(const std::string& pageName) {
    return const_cast<PageWrapper*>(std::as_const(*this).FindPage(pageName));
}

int MultipageManager::PositionOf(const PageWrapper& page) const {
    return static_cast<int>(&page - pageWrappers.data());
}

const MultipageManager::PageWrapper* MultipageManager::PageAt(int position) const {
    return position >= 0 && position < PageCount() ? &pageWrappers[static_cast<size_t>(position)] : nullptr;
}
MultipageManager::PageWrapper* MultipageManager::PageAt(int position) {
    return const_cast<PageWrapper*>(std::as_const(*this).PageAt(position));
}

MultipageManager::PageWrapper* MultipageManager::CurrentPage() {
    return PageAt(currentPageIndex_);
}

// ---- Lifecycle ----

void MultipageManager::Awake() {
    Singleton::Awake();
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        if (pageWrappers[i].index != static_cast<int32_t>(i)) {
            host::Log::Error("Pages are not well-formatted, i.e. their index in the page wrappers array does not "
                             "match their individually set indices.");
            break;
        }
    RebuildPagesByName();

    host::Ref<MultipageManager> self(this);
    sceneLoadedToken_ = host::SceneManager::sceneLoaded.Subscribe([self](host::Scene& scene, host::LoadSceneMode) {
        if (auto* manager = self.Get())
            manager->OnSceneLoaded(scene);
    });
    sceneUnloadedToken_ = host::SceneManager::sceneUnloaded.Subscribe([self](host::Scene& scene) {
        if (auto* manager = self.Get())
            manager->OnSceneUnloaded(scene);
    });
    persistToken_ = BookSession::WillPersistBookSession.Subscribe([self] {
        if (auto* manager = self.Get())
            manager->OnWillPersistBookSession();
    });
}

void MultipageManager::Start() {
    if (pageWrappers.empty()) {
        host::Log::Error("Multipage Manager: the book has no pages, so there is no page to open.");
        return;
    }
    int start = ChooseStartIndex();
    LoadAroundPage(start);
    EnterWhenLoaded(pageWrappers[static_cast<size_t>(start)].name);
    RegisterPageEvent(true);
}

void MultipageManager::OnDestroy() {
    Singleton::OnDestroy();
    CancelPendingEntry();
    RemoveFromPageWrapper(BookEndPageName);
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
    host::SceneManager::sceneUnloaded.Unsubscribe(sceneUnloadedToken_);
    BookSession::WillPersistBookSession.Unsubscribe(persistToken_);
}

void MultipageManager::OnWillPersistBookSession() {
    if (BookSession::bookSessionSaveData)
        BookSession::bookSessionSaveData->ints.SetValue(SessionSaveDataFirstPageIndexKey, currentPageIndex_);
}

int MultipageManager::ChooseStartIndex() {
    bool resumed = BookSession::bookSessionSaveData.has_value();
    std::optional<int32_t> saved;
    if (resumed)
        saved = BookSession::bookSessionSaveData->ints.TryGetValue(SessionSaveDataFirstPageIndexKey);
    if (AddBookEndPageOnLoad)
        AppendBookEndPage();

    if (saved && *saved >= 0 && *saved < PageCount()) {
        BookSession::RequestHideTitleStartScreen();
        return *saved;
    }
    if (resumed) {
        if (saved)
            host::Log::Warning("Multipage Manager: the saved page index " + std::to_string(*saved) +
                               " is outside the book's " + std::to_string(PageCount()) +
                               " pages; starting on the page marked as first.");
        else
            host::Log::Warning("Multipage Manager: the saved book state holds no page index; starting on the page "
                               "marked as first.");
    }
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        if (pageWrappers[i].isFirst)
            return static_cast<int>(i);
    host::Log::Error("No page is marked as first page. Defaulting to page at index 0.");
    return 0;
}

void MultipageManager::AppendBookEndPage() {
    if (pageWrappers.empty()) {
        host::Log::Error("Multipage Manager: the book has no pages to append the end page to.");
        return;
    }
    if (FindPage(BookEndPageName))
        return;
    std::string last = pageWrappers.back().name;
    AddToPageWrapper(BookEndPageName);
    if (PageWrapper* lastPage = FindPage(last)) {
        auto names = lastPage->ReachablePageNames();
        names.insert(BookEndPageName);
        lastPage->SetReachablePageNames(names);
    }
    if (PageWrapper* endPage = FindPage(BookEndPageName))
        endPage->SetReachablePageNames({last});
}

// ---- Loading and unloading around the current page ----

void MultipageManager::LoadAroundPage(int position) {
    PageWrapper* target = PageAt(position);
    if (!target)
        return;
    std::vector<bool> keep(pageWrappers.size(), false);
    keep[static_cast<size_t>(position)] = true;
    for (const std::string& name : target->ReachablePageNames()) {
        PageWrapper* page = FindPage(name);
        if (!page) {
            host::Log::Error("Page with name " + name + " has not been added to pagesByName");
            continue;
        }
        keep[static_cast<size_t>(PositionOf(*page))] = true;
        NeedPage(*page);
    }
    for (size_t i = 0; i < pageWrappers.size(); ++i) {
        auto state = pageWrappers[i].SceneLoadState;
        if (!keep[i] && state != SceneLoadState::NotLoaded && state != SceneLoadState::Unloading)
            pageWrappers[i].SceneLoadState = SceneLoadState::ShouldUnload;
    }
    NeedPage(*target);

    for (auto& page : pageWrappers) {
        if (page.SceneLoadState == SceneLoadState::ShouldLoad) {
            page.SceneLoadState = SceneLoadState::Loading;
            // A load still in flight (the page fell out of the kept set while loading) is used as it is.
            if (page.loadsInFlight_ == 0)
                StartLoad(page);
        } else if (page.SceneLoadState == SceneLoadState::ShouldUnload) {
            page.SceneLoadState = SceneLoadState::Unloading;
            StartUnload(page);
        }
    }

    if (PageWrapper* old = CurrentPage())
        if (old->SceneLoadState == SceneLoadState::Loaded)
            if (Page* page = old->PageComponent.Get())
                page->DisableContent();
    if (target->SceneLoadState == SceneLoadState::Loaded)
        if (Page* page = target->PageComponent.Get())
            page->EnableContent();
    currentPageIndex_ = position;
}

void MultipageManager::NeedPage(PageWrapper& page) {
    switch (page.SceneLoadState) {
    case SceneLoadState::NotLoaded:
    case SceneLoadState::ShouldLoad:
        // A page scene that is loaded already (and not on its way out) is taken as it is.
        if (page.loadsInFlight_ == 0 && page.unloadsInFlight_ == 0)
            if (host::Scene* scene = host::SceneManager::GetSceneByName(page.name)) {
                page.SceneLoadState = SceneLoadState::Loaded;
                BindPage(page, *scene);
                return;
            }
        page.SceneLoadState = SceneLoadState::ShouldLoad;
        return;
    case SceneLoadState::ShouldUnload:
    case SceneLoadState::Unloading:
        // Needed again on its way out: load it again (or keep the load that is still in flight).
        page.SceneLoadState = SceneLoadState::ShouldLoad;
        return;
    case SceneLoadState::Loading:
    case SceneLoadState::Loaded:
        return;
    }
}

void MultipageManager::StartLoad(PageWrapper& page) {
    ++page.loadsInFlight_;
    std::string name = page.name;
    auto op = host::SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive);
    host::Ref<MultipageManager> self(this);
    op->completed.Subscribe([self, name](host::AsyncOperation& done) {
        if (auto* manager = self.Get())
            manager->OnLoadFinished(name, done);
    });
}

void MultipageManager::StartUnload(PageWrapper& page) {
    if (Page* component = page.PageComponent.Get())
        component->DisableContent();
    // A scene still loading is unloaded once its load completes; one on its way out already is left to it.
    if (page.loadsInFlight_ > 0 || page.unloadsInFlight_ > 0)
        return;
    ++page.unloadsInFlight_;
    std::string name = page.name;
    host::Scene* scene = page.LoadedScene.Get();
    auto op = scene && scene->IsLoaded() ? host::SceneManager::UnloadSceneAsync(scene)
                                         : host::SceneManager::UnloadSceneAsync(name);
    host::Ref<MultipageManager> self(this);
    op->completed.Subscribe([self, name](host::AsyncOperation& done) {
        if (auto* manager = self.Get())
            manager->OnUnloadFinished(name, done);
    });
}

void MultipageManager::BindPage(PageWrapper& page, host::Scene& scene) {
    page.LoadedScene = &scene;
    page.PageComponent = PageUtility::GetPageFromScene(&scene);
    Page* component = page.PageComponent.Get();
    if (!component)
        return;
    if (PositionOf(page) == currentPageIndex_)
        component->EnableContent();
    else
        component->DisableContent();
}

void MultipageManager::OnSceneLoaded(host::Scene& scene) {
    PageWrapper* page = FindPage(scene.Name());
    if (!page)
        return;
    if (page->SceneLoadState == SceneLoadState::Unloading || page->SceneLoadState == SceneLoadState::ShouldUnload) {
        // It fell out of the pages to keep while it was loading: keep its content hidden, and unload it now
        // that it is there.
        if (Page* component = PageUtility::GetPageFromScene(&scene))
            component->DisableContent();
        page->LoadedScene = &scene;
        page->PageComponent.Reset();
        ++page->unloadsInFlight_;
        std::string name = page->name;
        auto op = host::SceneManager::UnloadSceneAsync(&scene);
        host::Ref<MultipageManager> self(this);
        op->completed.Subscribe([self, name](host::AsyncOperation& done) {
            if (auto* manager = self.Get())
                manager->OnUnloadFinished(name, done);
        });
        return;
    }
    page->SceneLoadState = SceneLoadState::Loaded;
    BindPage(*page, scene);
}

void MultipageManager::OnSceneUnloaded(host::Scene& scene) {
    PageWrapper* page = FindPage(scene.Name());
    if (!page) {
        host::Log::Warning("Multipage Manager: Unloaded a scene that was not found in pages by name dictionary");
        return;
    }
    // Another copy of the page's scene went away: the page keeps its own.
    host::Scene* own = page->LoadedScene.Get();
    if (own && own != &scene)
        return;
    page->LoadedScene.Reset();
    page->PageComponent.Reset();
    // A page that is loading again keeps its state until that load completes.
    if (page->loadsInFlight_ == 0)
        page->SceneLoadState = SceneLoadState::NotLoaded;
}

void MultipageManager::OnLoadFinished(const std::string& pageName, const host::AsyncOperation& op) {
    PageWrapper* page = FindPage(pageName);
    if (!page)
        return;
    if (page->loadsInFlight_ > 0)
        --page->loadsInFlight_;
    if (!op.Failed())
        return;
    host::Log::Error("Multipage Manager: the page \"" + pageName + "\" could not be loaded.");
    if (page->loadsInFlight_ == 0 && !page->LoadedScene.Get() &&
        (page->SceneLoadState == SceneLoadState::Loading || page->SceneLoadState == SceneLoadState::Unloading))
        page->SceneLoadState = SceneLoadState::NotLoaded;
}

void MultipageManager::OnUnloadFinished(const std::string& pageName, const host::AsyncOperation& op) {
    PageWrapper* page = FindPage(pageName);
    if (!page)
        return;
    if (page->unloadsInFlight_ > 0)
        --page->unloadsInFlight_;
    if (op.Failed() && page->loadsInFlight_ == 0 && page->SceneLoadState == SceneLoadState::Unloading) {
        page->LoadedScene.Reset();
        page->PageComponent.Reset();
        page->SceneLoadState = SceneLoadState::NotLoaded;
    }
}

// ---- Moving between pages ----

bool MultipageManager::HasNextPage() const {
    const PageWrapper* current = PageAt(currentPageIndex_);
    const PageWrapper* next = PageAt(currentPageIndex_ + 1);
    if (!current || !next)
        return false;
    return std::find(current->reachablePages.begin(), current->reachablePages.end(), next->name) !=
           current->reachablePages.end();
}

bool MultipageManager::HasPreviousPage() const {
    const PageWrapper* current = PageAt(currentPageIndex_);
    const PageWrapper* previous = PageAt(currentPageIndex_ - 1);
    if (!current || !previous)
        return false;
    return std::find(current->reachablePages.begin(), current->reachablePages.end(), previous->name) !=
           current->reachablePages.end();
}

bool MultipageManager::AreReachablePagesReady() const {
    const PageWrapper* current = PageAt(currentPageIndex_);
    if (!current)
        return false;
    for (const std::string& name : current->reachablePages) {
        const PageWrapper* page = FindPage(name);
        if (page && page->SceneLoadState != SceneLoadState::Loaded)
            return false;
    }
    return true;
}

void MultipageManager::NextPage() {
    if (HasNextPage())
        TurnTo(currentPageIndex_ + 1, true);
}

void MultipageManager::PreviousPage() {
    if (HasPreviousPage())
        TurnTo(currentPageIndex_ - 1, true);
}

void MultipageManager::GoToPage(const std::string& pageName) {
    const PageWrapper* page = FindPage(pageName);
    if (!page)
        throw std::invalid_argument("Multipage Manager: there is no page named \"" + pageName +
                                    "\" in the book's page list.");
    TurnTo(PositionOf(*page), false);
}

void MultipageManager::TurnTo(int position, bool oneStep) {
    CancelPendingEntry();
    PageHooks::ResetZoom();
    RegisterPageEvent(false);
    RunExitSteps();
    LoadAroundPage(position);
    std::string name = pageWrappers[static_cast<size_t>(position)].name;
    // A turn by one page reports the opened page before entering it; a move by name enters a page that is
    // loaded already first.
    if (oneStep) {
        RegisterPageEvent(true);
        EnterWhenLoaded(name);
    } else {
        EnterWhenLoaded(name);
        RegisterPageEvent(true);
    }
}

void MultipageManager::RegisterPageEvent(bool open) {
    if (open) {
        Analytics::OpenPageEvent event;
        event.PageNumber = currentPageIndex_;
        Analytics::AnalyticsEngine::RegisterEvent(event);
    } else {
        Analytics::ClosePageEvent event;
        event.PageNumber = currentPageIndex_;
        Analytics::AnalyticsEngine::RegisterEvent(event);
    }
}

void MultipageManager::RunEntrySteps() {
    PageWrapper* current = CurrentPage();
    Page* page = current ? current->PageComponent.Get() : nullptr;
    if (!page)
        return;
    enteredPage_ = page;
    page->RunEntrySteps();
}

void MultipageManager::RunExitSteps() {
    PageWrapper* current = CurrentPage();
    Page* page = current ? current->PageComponent.Get() : nullptr;
    if (!page || enteredPage_.Get() != page)
        return;
    enteredPage_.Reset();
    page->RunExitSteps();
}

void MultipageManager::EnterWhenLoaded(const std::string& pageName) {
    CancelPendingEntry();
    const PageWrapper* page = FindPage(pageName);
    if (!page)
        return;
    if (page->SceneLoadState == SceneLoadState::Loaded) {
        RunEntrySteps();
        return;
    }
    pendingEntry_ = StartTask(WaitForPage(pageName));
}

host::FrameTask MultipageManager::WaitForPage(std::string pageName) {
    for (;;) {
        const PageWrapper* page = FindPage(pageName);
        if (!page) {
            pendingEntry_ = {};
            co_return;
        }
        if (page->SceneLoadState == SceneLoadState::Loaded)
            break;
        if (page->SceneLoadState == SceneLoadState::NotLoaded && page->loadsInFlight_ == 0) {
            host::Log::Error("Multipage Manager: the page \"" + pageName + "\" is not loading, so it is not entered.");
            pendingEntry_ = {};
            co_return;
        }
        co_await host::NextFrameWait{};
    }
    pendingEntry_ = {};
    RunEntrySteps();
}

void MultipageManager::CancelPendingEntry() {
    if (pendingEntry_)
        StopTask(pendingEntry_);
    pendingEntry_ = {};
}

// ---- Pages of a turn ----

void MultipageManager::GetLoadedPages(Page*& previous, Page*& current, Page*& next) const {
    auto pageOf = [](const PageWrapper* w) { return w ? w->PageComponent.Get() : nullptr; };
    current = pageOf(PageAt(currentPageIndex_));
    previous = HasPreviousPage() ? pageOf(PageAt(currentPageIndex_ - 1)) : nullptr;
    next = HasNextPage() ? pageOf(PageAt(currentPageIndex_ + 1)) : nullptr;
}

void MultipageManager::GetLoadedPagesGoTo(const std::string& pageName, Page*& current, Page*& next) const {
    auto pageOf = [](const PageWrapper* w) { return w ? w->PageComponent.Get() : nullptr; };
    current = pageOf(PageAt(currentPageIndex_));
    next = pageOf(FindPage(pageName));
}

void MultipageManager::PrepareNeighboringPages() {
    Page *previous, *current, *next;
    GetLoadedPages(previous, current, next);
    if (previous)
        previous->EnableContent();
    if (next)
        next->EnableContent();
}

void MultipageManager::UnprepareNeighboringPages() {
    Page *previous, *current, *next;
    GetLoadedPages(previous, current, next);
    if (previous)
        previous->DisableContent();
    if (next)
        next->DisableContent();
}

void MultipageManager::PrepareGoToPage(const std::string& pageName) {
    if (const PageWrapper* page = FindPage(pageName))
        if (Page* component = page->PageComponent.Get())
            component->EnableContent();
}

// ---- Editing the page list ----

void MultipageManager::AddToPageWrapper(const std::string& sceneName) {
    if (FindPage(sceneName))
        return;
    PageWrapper page;
    page.index = PageCount();
    page.isFirst = pageWrappers.empty();
    page.name = sceneName;
    pageWrappers.push_back(std::move(page));
    pagesByName_[sceneName] = pageWrappers.size() - 1;
}

void MultipageManager::RemoveFromPageWrapper(const std::string& sceneName) {
    auto it = std::find_if(pageWrappers.begin(), pageWrappers.end(),
                           [&](const PageWrapper& p) { return p.name == sceneName; });
    if (it == pageWrappers.end())
        return;
    pageWrappers.erase(it);
    UpdatePageWrapperIndexes();
}

void MultipageManager::UpdatePageWrapperIndexes() {
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        pageWrappers[i].index = static_cast<int32_t>(i);
    bool anyFirst =
        std::any_of(pageWrappers.begin(), pageWrappers.end(), [](const PageWrapper& p) { return p.isFirst; });
    if (!pageWrappers.empty() && !anyFirst)
        pageWrappers[0].isFirst = true;
    RebuildPagesByName();
}

void MultipageManager::AddReachablePagesToPageWrapper(const std::string& sceneName,
                                                      const std::set<std::string>& names) {
    if (PageWrapper* page = FindPage(sceneName)) {
        page->SetReachablePageNames(names);
        return;
    }
    if (sceneName != BookEndPageName)
        host::Log::Error("trying to add reachable pages to a page which cound not be found");
}

void MultipageManager::RenamePageWrapper(const std::string& oldName, const std::string& newName) {
    for (auto& page : pageWrappers) {
        std::replace(page.reachablePages.begin(), page.reachablePages.end(), oldName, newName);
        if (page.name == oldName) {
            page.name = newName;
            break;
        }
    }
    RebuildPagesByName();
}

void MultipageManager::SetFirstPage(const std::string& sceneName) {
    for (auto& page : pageWrappers)
        page.isFirst = page.name == sceneName;
}

void MultipageManager::SetPageWrapperOrder(const std::vector<std::string>& names) {
    std::vector<PageWrapper> remaining = std::move(pageWrappers);
    std::vector<bool> taken(remaining.size(), false);
    pageWrappers.clear();
    for (const std::string& name : names)
        for (size_t i = 0; i < remaining.size(); ++i)
            if (!taken[i] && remaining[i].name == name) {
                taken[i] = true;
                remaining[i].index = PageCount();
                pageWrappers.push_back(std::move(remaining[i]));
                break;
            }
    RebuildPagesByName();
}

void MultipageManager::SetPageWrappers(const std::vector<std::string>& names,
                                       const std::vector<std::set<std::string>>& reachable) {
    pageWrappers.clear();
    pagesByName_.clear();
    for (const std::string& name : names) {
        PageWrapper page;
        page.index = PageCount();
        page.isFirst = pageWrappers.empty();
        page.name = name;
        pageWrappers.push_back(std::move(page));
    }
    for (size_t i = 0; i < pageWrappers.size() && i < reachable.size(); ++i)
        pageWrappers[i].SetReachablePageNames(reachable[i]);
    RebuildPagesByName();
}

std::vector<std::string> MultipageManager::GetNamesFromPageWrappers() const {
    std::vector<std::string> names;
    for (const auto& page : pageWrappers)
        names.push_back(page.name);
    return names;
}

std::string MultipageManager::GetPageName(int index) const {
    const PageWrapper* page = PageAt(index);
    return page ? page->name : std::string();
}

int MultipageManager::GetIndexOfSceneByName(const std::string& sceneName) {
    if (pagesByName_.size() != pageWrappers.size())
        RebuildPagesByName();
    const PageWrapper* page = FindPage(sceneName);
    return page ? page->index : -1;
}

} // namespace Wendle::Engine
