#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pages/Page.hpp"
#include "engine/pages/PageLoader.hpp"
#include "engine/pages/PageWrapper.hpp"
#include "engine/pages/SceneLoadState.hpp"
#include "engine/util/Singleton.hpp"
#include "event/Event.hpp"
#include "objects/Scene.hpp"
#include "scenes/SceneManager.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// The book's page list. Keeps the current page and the pages reachable from it loaded as additive page
// scenes and unloads all others, shows only the current page's content, moves between pages, and runs
// the exit and entry steps of pages. Each page's scene is brought in and out by the page's one PageLoader;
// the book only says which pages it wants.
//
// The reading queries and the page-turn helpers (HasNextPage ... PrepareGoToPage) are called by the page-turn
// animation every frame: they look pages up and switch content without allocating.
class MultipageManager : public Vask::Util::Singleton<MultipageManager> {
public:
    using SceneLoadState = Wendle::Engine::SceneLoadState;
    using PageWrapper = Wendle::Engine::PageWrapper;

    // The app's end page, appended behind the last page when AddBookEndPageOnLoad is set.
    static constexpr const char* BookEndPageName = "Book End Page";
    static inline host::RuntimeValue<bool> AddBookEndPageOnLoad{true};
    // Where the current page index is kept in the book session's save data.
    static constexpr const char* SessionSaveDataFirstPageIndexKey = "Wendle.Engine.MultipageManager.FirstPageIndex";
    // AddBookEndPageOnLoad back to true (tests).
    static void ResetStatics() { AddBookEndPageOnLoad.Reset(); }

    // The book's pages in reading order.
    std::vector<PageWrapper> pageWrappers;

    // The current page's position in pageWrappers; also the page number of the page analytics events.
    int32_t currentPageIndex() const { return currentPageIndex_; }
    // The current page, or null when the book has none.
    PageWrapper* CurrentPage();
    // The page of that name, or null.
    PageWrapper* FindPage(const std::string& pageName);

    // Reading.
    void NextPage();
    void PreviousPage();
    // Moves to the named page. A name that is not in the page list is refused with std::invalid_argument
    // before anything changes.
    void GoToPage(const std::string& pageName);
    bool HasNextPage() const;
    bool HasPreviousPage() const;
    // Every page reachable from the current one is loaded. Names that are not in the page list do not count
    // (loading around the page has logged them).
    bool AreReachablePagesReady() const;
    void GetLoadedPages(Page*& previous, Page*& current, Page*& next) const;
    void GetLoadedPagesGoTo(const std::string& pageName, Page*& current, Page*& next) const;
    // Switch the content of the neighbouring pages (or of the named page) on and off while a page turns.
    void PrepareNeighboringPages();
    void UnprepareNeighboringPages();
    void PrepareGoToPage(const std::string& pageName);

    // Editing the page list.
    void AddToPageWrapper(const std::string& sceneName);
    void RemoveFromPageWrapper(const std::string& sceneName);
    void UpdatePageWrapperIndexes();
    void AddReachablePagesToPageWrapper(const std::string& sceneName, const std::set<std::string>& names);
    void RenamePageWrapper(const std::string& oldName, const std::string& newName);
    void SetFirstPage(const std::string& sceneName);
    void SetPageWrapperOrder(const std::vector<std::string>& names);
    void SetPageWrappers(const std::vector<std::string>& names, const std::vector<std::set<std::string>>& reachable);
    std::vector<std::string> GetNamesFromPageWrappers() const;
    // The name of the page at that position; empty when there is none.
    std::string GetPageName(int index) const;
    std::vector<PageWrapper> GetPageWrappers() const { return pageWrappers; }
    int PageCount() const { return static_cast<int>(pageWrappers.size()); }
    int GetIndexOfSceneByName(const std::string& sceneName);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class PageLoader;

    void RebuildPagesByName();
    const PageWrapper* FindPage(const std::string& pageName) const;
    int PositionOf(const PageWrapper& page) const;
    const PageWrapper* PageAt(int position) const;
    PageWrapper* PageAt(int position);
    bool IsCurrentPage(const PageWrapper& page) const { return PageAt(currentPageIndex_) == &page; }
    // The page's loader, made when the book first wants the page.
    PageLoader& LoaderOf(PageWrapper& page);

    void AppendBookEndPage();
    int ChooseStartIndex();
    // Wants the given page and the pages reachable from it, releases the others, and makes it current.
    void LoadAroundPage(int position);
    void OnSceneUnloaded(host::Scene& scene);
    void OnWillPersistBookSession();

    // Moving to the page at a position: by one page (oneStep) or by name.
    void TurnTo(int position, bool oneStep);
    void RunEntrySteps();
    void RunExitSteps();
    void RegisterOpenPageEvent();
    void RegisterClosePageEvent();
    // Runs the current page's entry steps once it is loaded (at once when it already is), unless a newer move
    // (a later generation) has taken over by then.
    void EnterWhenLoaded(uint32_t move);
    host::FrameTask WaitForPage(std::string pageName, uint32_t move);
    // Some page reachable from this one is loading.
    bool NeighboursLoading(const PageWrapper& page) const;
    void CancelPendingEntry();

    int32_t currentPageIndex_ = 0;
    std::unordered_map<std::string, size_t> pagesByName_;
    // Which pages LoadAroundPage keeps (one flag per page; kept between calls so that a move allocates nothing).
    std::vector<char> keep_;
    // The number of the latest move between pages. A move started inside another one's exit or entry steps (a
    // page listener going to a page) supersedes it: the older move does nothing more once it sees a newer one.
    uint32_t moveGeneration_ = 0;
    // Whether the current page's OpenPageEvent is registered: not yet (None), due once its entry steps have run
    // (Pending: a move by name to a loaded page), or registered (Open). A ClosePageEvent is registered only for
    // an open page, and a pending open is registered before the next move closes the page.
    enum class PageReport { None, Pending, Open };
    PageReport pageReport_ = PageReport::None;
    host::FrameTaskId pendingEntry_;
    // The page whose entry steps ran last; only an entered page runs exit steps.
    host::Ref<Page> enteredPage_;
    host::EventToken sceneUnloadedToken_;
    host::EventToken persistToken_;
};

} // namespace Wendle::Engine
