/*
 * Keeps the book's ordered page list, holds the current page and its reachable pages loaded, and
 * moves the reader between them. A move runs in a fixed order: close event, exit steps,
 * LoadAroundPage, then entry, at once for a loaded page or through a waiting task. Page steps can
 * start another move from inside a running one, so `moveGeneration_` tells a running move whether
 * it is still the latest. `pageReport_` pairs open with close events, and `enteredPage_` pairs
 * entry with exit steps. The name map is a shortcut over `pageWrappers`, which stays the
 * authority.
 */
#include "engine/pages/MultipageManager.hpp"

#include <algorithm>
#include <cstdlib>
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
    // -1 tells the session that there is no manager.
    return manager ? manager->currentPageIndex() : -1;
}
// The comma expression makes the installation part of initialising this constant, so no one has to
// call it.
const bool pageIndexSourceInstalled = (BookSession::SetCurrentPageIndexSource(&CurrentPageIndexOfBook), true);
} // namespace

void MultipageManager::Fields(host::FieldVisitor& v) {
    Singleton::Fields(v);
    v.Field("pageWrappers", pageWrappers);
}

// ---- Lookups ----

void MultipageManager::RebuildPagesByName() {
    pagesByName_.clear();
    // `emplace` keeps the first entry of a name: with "A" at positions 0 and 2, the map leads to
    // 0, as the linear search in FindPage does.
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        pagesByName_.emplace(pageWrappers[i].name, i);
}

// A map hit is believed only if its position is still in range and still carries the name. The
// result points into `pageWrappers`, so it must not be kept across anything that adds, removes or
// reorders pages.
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
    // Casting const away is sound here because this overload is called on a manager that is not
    // const.
    return const_cast<PageWrapper*>(std::as_const(*this).FindPage(pageName));
}

int MultipageManager::PositionOf(const PageWrapper& page) const {
    // Pointer arithmetic on the vector: `page` must be an element of `pageWrappers` itself, never
    // a copy.
    return static_cast<int>(&page - pageWrappers.data());
}

const MultipageManager::PageWrapper* MultipageManager::PageAt(int position) const {
    // The range check lets callers ask for the current position plus or minus one without testing
    // the ends of the book.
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
    // A mismatch is reported once and loading goes on; moves count by position in the list, not by
    // this stored index.
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        if (pageWrappers[i].index != static_cast<int32_t>(i)) {
            host::Log::Error("Pages are not well-formatted, i.e. their index in the page wrappers array does not "
                             "match their individually set indices.");
            break;
        }
    RebuildPagesByName();

    // The callbacks hold a reference instead of `this`, so one that arrives after the manager is
    // gone finds null and does nothing.
    host::Ref<MultipageManager> self(this);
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
    uint32_t move = ++moveGeneration_;
    LoadAroundPage(start);
    // Pending means the page is current but its opening is not yet registered. If the entry steps
    // turn the page at once, TurnTo registers it first, and the check below then finds the state
    // changed and does not register it twice.
    pageReport_ = PageReport::Pending;
    EnterWhenLoaded(move);
    if (pageReport_ == PageReport::Pending)
        RegisterOpenPageEvent();
}

void MultipageManager::OnDestroy() {
    Singleton::OnDestroy();
    // Stops the waiting entry first, so that no page is entered by a manager that is being
    // destroyed.
    CancelPendingEntry();
    RemoveFromPageWrapper(BookEndPageName);
    host::SceneManager::sceneUnloaded.Unsubscribe(sceneUnloadedToken_);
    BookSession::WillPersistBookSession.Unsubscribe(persistToken_);
}

void MultipageManager::OnWillPersistBookSession() {
    // Uses the same key that ChooseStartIndex reads on resuming; without save data there is
    // nothing to write to.
    if (BookSession::bookSessionSaveData)
        BookSession::bookSessionSaveData->ints.SetValue(SessionSaveDataFirstPageIndexKey, currentPageIndex_);
}

int MultipageManager::ChooseStartIndex() {
    bool resumed = static_cast<bool>(BookSession::bookSessionSaveData);
    std::optional<int32_t> saved;
    if (resumed)
        saved = BookSession::bookSessionSaveData->ints.TryGetValue(SessionSaveDataFirstPageIndexKey);
    // Must come before the range check: in a book of 10 pages the end page gets index 10, and a
    // reader who stopped there has a saved 10 that is valid only once PageCount() is 11.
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
    // The first marked page wins if several are marked.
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
    // Copied, because adding a page can reallocate the vector and leave a reference to the old
    // last page dangling. For the same reason both pages are looked up again afterwards.
    std::string last = pageWrappers.back().name;
    AddToPageWrapper(BookEndPageName);
    if (PageWrapper* lastPage = FindPage(last)) {
        auto names = lastPage->ReachablePageNames();
        names.insert(BookEndPageName);
        lastPage->SetReachablePageNames(names);
    }
    // The end page links back to the former last page and nowhere else.
    if (PageWrapper* endPage = FindPage(BookEndPageName))
        endPage->SetReachablePageNames({last});
}

// ---- Loading and unloading around the current page ----

PageLoader& MultipageManager::LoaderOf(PageWrapper& page) {
    // Created on first use, so a page that was never wanted has a null `loader_`, which the code
    // elsewhere checks for.
    if (!page.loader_)
        page.loader_ = std::make_shared<PageLoader>(*this, page);
    return *page.loader_;
}

void MultipageManager::LoadAroundPage(int position) {
    PageWrapper* target = PageAt(position);
    if (!target)
        return;
    // One flag per position. At position 2 of five pages, with 1 and 3 reachable, the flags become
    // 0 1 1 1 0: pages 0 and 4 are released and the loads are requested in the order 2, 1, 3.
    keep_.assign(pageWrappers.size(), 0);
    keep_[static_cast<size_t>(position)] = 1;
    for (const std::string& name : target->reachablePages) {
        if (const PageWrapper* page = FindPage(name))
            keep_[static_cast<size_t>(PositionOf(*page))] = 1;
        else
            host::Log::Error("Page with name " + name + " has not been added to pagesByName");
    }
    // The pages that go are released first; then the wanted ones, nearest first (the page itself before its
    // neighbours), since their loads complete one a frame in the order they are requested.
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        if (!keep_[i] && pageWrappers[i].loader_)
            pageWrappers[i].loader_->Release();
    const int count = static_cast<int>(pageWrappers.size());
    auto want = [&](int at) {
        if (at >= 0 && at < count && keep_[static_cast<size_t>(at)])
            LoaderOf(pageWrappers[static_cast<size_t>(at)]).Want();
    };
    want(position);
    // Widens the distance on both sides at once; positions beyond either end are ignored by
    // `want`, so the loop needs no limits of its own.
    for (int d = 1; d < count; ++d) {
        want(position - d);
        want(position + d);
    }
    for (int i = 0; i < count; ++i)
        if (auto& loader = pageWrappers[static_cast<size_t>(i)].loader_)
            loader->Prioritise(-std::abs(i - position));
    // A released page has hidden its content already; the old current page may be kept as a neighbour.
    PageWrapper* old = CurrentPage();
    if (old && old != target)
        if (Page* page = old->PageComponent.Get())
            page->DisableContent();
    // Changed after the old page was hidden, since CurrentPage() above still had to find the page
    // being left.
    currentPageIndex_ = position;
    // Null while the page's scene is still loading, in which case there is no content to show yet.
    if (Page* page = target->PageComponent.Get())
        page->EnableContent();
}

void MultipageManager::OnSceneUnloaded(host::Scene& scene) {
    // Scenes are matched to pages by name, so a page must be named like its scene.
    PageWrapper* page = FindPage(scene.Name());
    if (!page) {
        host::Log::Warning("Multipage Manager: Unloaded a scene that was not found in pages by name dictionary");
        return;
    }
    // The page's own unloads let go of the scene when they start; a scene the page still holds was unloaded by
    // someone else. Another copy of the page's scene going away leaves the page as it is.
    if (page->loader_ && page->LoadedScene.IsAssigned() && page->LoadedScene.GetHandle() == scene.GetHandle())
        page->loader_->LoseScene();
}

// ---- Moving between pages ----

bool MultipageManager::NeighboursLoading(const PageWrapper& page) const {
    // Counts pages in the Loading state and no others, so a neighbour that is not being loaded
    // does not hold up an entry.
    for (const std::string& name : page.reachablePages)
        if (const PageWrapper* other = FindPage(name); other && other->SceneLoadState == SceneLoadState::Loading)
            return true;
    return false;
}

bool MultipageManager::HasNextPage() const {
    const PageWrapper* current = PageAt(currentPageIndex_);
    const PageWrapper* next = PageAt(currentPageIndex_ + 1);
    if (!current || !next)
        return false;
    // The next position existing is not enough, it must also be reachable: a page that links only
    // back to a menu has no next page, even in the middle of the list.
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
        // Stricter than NeighboursLoading: any state other than Loaded makes the answer no. Names
        // without a page in the list are passed over.
        if (page && page->SceneLoadState != SceneLoadState::Loaded)
            return false;
    }
    return true;
}

void MultipageManager::NextPage() {
    // Without a reachable next page the call does nothing, with no error.
    if (HasNextPage())
        TurnTo(currentPageIndex_ + 1, true);
}

void MultipageManager::PreviousPage() {
    if (HasPreviousPage())
        TurnTo(currentPageIndex_ - 1, true);
}

void MultipageManager::GoToPage(const std::string& pageName) {
    // Reachability is not asked for here, unlike in a turn by one page. Naming the current page is
    // allowed too and runs its exit and entry again.
    const PageWrapper* page = FindPage(pageName);
    if (!page)
        throw std::invalid_argument("Multipage Manager: there is no page named \"" + pageName +
                                    "\" in the book's page list.");
    TurnTo(PositionOf(*page), false);
}

void MultipageManager::TurnTo(int position, bool oneStep) {
    // The book may be moved on from inside the entry steps of a page it went to by name, before that page's
    // opening was registered: register it now, so that the page's close follows its open.
    if (pageReport_ == PageReport::Pending)
        RegisterOpenPageEvent();
    // Taken before any step that can call back. If this move gets 7 and an exit step calls
    // GoToPage, that move gets 8 and completes; back here 7 no longer equals 8, and loading the
    // older target would undo the newer move.
    uint32_t move = ++moveGeneration_;
    CancelPendingEntry();
    // The page being left blocks swiping no more: the zoom reset gives swiping back, and the page entered
    // next sets its own block.
    BookSession::swipeIsDisabledOnPage = BookSession::swipeIsDisabledGlobally;
    PageHooks::ResetZoom();
    // The close event and the exit steps both go by the current index, so they must run before
    // LoadAroundPage changes it.
    RegisterClosePageEvent();
    RunExitSteps();
    if (move != moveGeneration_)
        return; // an exit step moved the book on; that newer move stands
    LoadAroundPage(position);
    // A turn by one page reports the opened page before entering it; a move by name enters a page that is
    // loaded already first.
    if (oneStep) {
        RegisterOpenPageEvent();
        EnterWhenLoaded(move);
        return;
    }
    pageReport_ = PageReport::Pending;
    EnterWhenLoaded(move);
    // Unless the entry steps moved the book on (which registered this opening before closing the page).
    if (pageReport_ == PageReport::Pending)
        RegisterOpenPageEvent();
}

void MultipageManager::RegisterOpenPageEvent() {
    // The state is set before the event goes out. The page number sent is the index, counted from
    // 0.
    pageReport_ = PageReport::Open;
    Analytics::OpenPageEvent event;
    event.PageNumber = currentPageIndex_;
    Analytics::AnalyticsEngine::RegisterEvent(event);
}

void MultipageManager::RegisterClosePageEvent() {
    // Closes only what was reported open, so a second close without an opening in between sends
    // nothing.
    if (pageReport_ != PageReport::Open)
        return;
    pageReport_ = PageReport::None;
    Analytics::ClosePageEvent event;
    event.PageNumber = currentPageIndex_;
    Analytics::AnalyticsEngine::RegisterEvent(event);
}

void MultipageManager::RunEntrySteps() {
    PageWrapper* current = CurrentPage();
    Page* page = current ? current->PageComponent.Get() : nullptr;
    if (!page)
        return;
    // Set first: a page listener that moves the book on exits this page from inside its entry steps.
    enteredPage_ = page;
    page->RunEntrySteps();
}

void MultipageManager::RunExitSteps() {
    PageWrapper* current = CurrentPage();
    Page* page = current ? current->PageComponent.Get() : nullptr;
    // A page that was left before its entry ran, for example while still loading, gets no exit
    // steps.
    if (!page || enteredPage_.Get() != page)
        return;
    // Reset before the steps run, so that a move started from inside them does not run the exit
    // steps a second time.
    enteredPage_.Reset();
    page->RunExitSteps();
}

void MultipageManager::EnterWhenLoaded(uint32_t move) {
    CancelPendingEntry();
    PageWrapper* page = CurrentPage();
    if (!page)
        return;
    // A page that is already loaded is entered inside this call, without waiting for its
    // neighbours; only the task below waits for those.
    if (page->loader_ && page->loader_->IsLoaded()) {
        RunEntrySteps();
        return;
    }
    // Passes the name and not the pointer, because the page list may change while the task waits.
    pendingEntry_ = StartTask(WaitForPage(page->name, move));
}

// The name is taken by value so that the coroutine owns it across its waits; a reference could
// outlive the caller's string.
host::FrameTask MultipageManager::WaitForPage(std::string pageName, uint32_t move) {
    for (;;) {
        if (move != moveGeneration_)
            co_return; // a newer move waits for its own page
        // Looked up again on each round, so a page removed during the wait ends the task instead
        // of being reached through a stale pointer.
        const PageWrapper* page = FindPage(pageName);
        const PageLoader* loader = page ? page->loader_.get() : nullptr;
        if (!loader) {
            pendingEntry_ = {};
            co_return;
        }
        // A page that had to be loaded is entered with the pages reachable from it, as they load one a frame
        // behind it: its entry steps may send the reader on to one of them.
        if (loader->IsLoaded() && !NeighboursLoading(*page))
            break;
        // Neither loaded nor loading means that waiting longer would not help; the entry is given
        // up instead of polling forever.
        if (!loader->IsLoaded() && !loader->IsLoading()) {
            host::Log::Error("Multipage Manager: the page \"" + pageName + "\" is not loading, so it is not entered.");
            pendingEntry_ = {};
            co_return;
        }
        co_await host::NextFrameWait{};
    }
    // Cleared before the entry steps, because a step that turns the page calls CancelPendingEntry,
    // which would otherwise stop the very task that is running it.
    pendingEntry_ = {};
    RunEntrySteps();
}

void MultipageManager::CancelPendingEntry() {
    if (pendingEntry_)
        StopTask(pendingEntry_);
    // Cleared in either case, so calling this again is harmless.
    pendingEntry_ = {};
}

// ---- Pages of a turn ----

void MultipageManager::GetLoadedPages(Page*& previous, Page*& current, Page*& next) const {
    auto pageOf = [](const PageWrapper* w) { return w ? w->PageComponent.Get() : nullptr; };
    current = pageOf(PageAt(currentPageIndex_));
    // Null stands both for a neighbour that is missing or unreachable and for one whose page is
    // not loaded.
    previous = HasPreviousPage() ? pageOf(PageAt(currentPageIndex_ - 1)) : nullptr;
    next = HasNextPage() ? pageOf(PageAt(currentPageIndex_ + 1)) : nullptr;
}

void MultipageManager::GetLoadedPagesGoTo(const std::string& pageName, Page*& current, Page*& next) const {
    auto pageOf = [](const PageWrapper* w) { return w ? w->PageComponent.Get() : nullptr; };
    current = pageOf(PageAt(currentPageIndex_));
    // `next` is the named page here, wherever it lies in the list.
    next = pageOf(FindPage(pageName));
}

// Shows both neighbours beside the current page without making either of them current; the index
// and the entry steps are untouched.
void MultipageManager::PrepareNeighboringPages() {
    Page *previous, *current, *next;
    GetLoadedPages(previous, current, next);
    if (previous)
        previous->EnableContent();
    if (next)
        next->EnableContent();
}

// Works out the neighbours from the current index again, so it hides the pages shown by
// PrepareNeighboringPages only while the current page is still the same.
void MultipageManager::UnprepareNeighboringPages() {
    Page *previous, *current, *next;
    GetLoadedPages(previous, current, next);
    if (previous)
        previous->DisableContent();
    if (next)
        next->DisableContent();
}

void MultipageManager::PrepareGoToPage(const std::string& pageName) {
    // An unknown or unloaded page is passed over quietly, whereas GoToPage throws for an unknown
    // name.
    if (const PageWrapper* page = FindPage(pageName))
        if (Page* component = page->PageComponent.Get())
            component->EnableContent();
}

// ---- Editing the page list ----

void MultipageManager::AddToPageWrapper(const std::string& sceneName) {
    if (FindPage(sceneName))
        return;
    PageWrapper page;
    // The count before the push is the new page's position: the fourth page gets index 3.
    page.index = PageCount();
    page.isFirst = pageWrappers.empty();
    page.name = sceneName;
    pageWrappers.push_back(std::move(page));
    // Enters the new last position directly, which spares a full rebuild of the map.
    pagesByName_[sceneName] = pageWrappers.size() - 1;
}

void MultipageManager::RemoveFromPageWrapper(const std::string& sceneName) {
    auto it = std::find_if(pageWrappers.begin(), pageWrappers.end(),
                           [&](const PageWrapper& p) { return p.name == sceneName; });
    if (it == pageWrappers.end())
        return;
    pageWrappers.erase(it);
    // Erasing shifts the later pages down, so their indices and the map are out of date until this
    // call: with page 1 of three removed, the page with index 2 becomes 1.
    UpdatePageWrapperIndexes();
}

void MultipageManager::UpdatePageWrapperIndexes() {
    for (size_t i = 0; i < pageWrappers.size(); ++i)
        pageWrappers[i].index = static_cast<int32_t>(i);
    // If the page that was removed carried the first mark, the mark passes to position 0, so a
    // list that is not empty has a starting page.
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
    // A missing end page is expected, since it is added only when the book is loaded with one;
    // other unknown names are logged.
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
    // Clears the mark on all other pages in the same pass. An unknown name leaves no page marked,
    // and ChooseStartIndex then falls back to index 0.
    for (auto& page : pageWrappers)
        page.isFirst = page.name == sceneName;
}

// Rebuilds the list in the order of `names`. From A, B, C the names C, A give C index 0 and A
// index 1, and B is dropped because it was not named.
void MultipageManager::SetPageWrapperOrder(const std::vector<std::string>& names) {
    std::vector<PageWrapper> remaining = std::move(pageWrappers);
    std::vector<bool> taken(remaining.size(), false);
    pageWrappers.clear();
    for (const std::string& name : names)
        for (size_t i = 0; i < remaining.size(); ++i)
            if (!taken[i] && remaining[i].name == name) {
                // Each old page is used at most once; the flag is tested before the name, since a
                // page that was moved out no longer has a dependable name.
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
    // The two lists run in parallel by position; if `reachable` is shorter, the pages beyond its
    // end keep no links, and surplus sets are ignored.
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
    // An index outside the list gives an empty name.
    return page ? page->name : std::string();
}

int MultipageManager::GetIndexOfSceneByName(const std::string& sceneName) {
    // A cheap test for a map that no longer fits the list, for instance after Fields filled the
    // list; a rename leaves the sizes equal, and FindPage catches that by checking the name.
    if (pagesByName_.size() != pageWrappers.size())
        RebuildPagesByName();
    const PageWrapper* page = FindPage(sceneName);
    // Returns the index stored in the page, which equals its position as long as the list is
    // well-formed, and -1 for an unknown name.
    return page ? page->index : -1;
}

} // namespace Wendle::Engine
