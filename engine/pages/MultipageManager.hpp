#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pages/Page.hpp"
#include "engine/pages/PageWrapper.hpp"
#include "engine/pages/SceneLoadState.hpp"
#include "engine/util/Singleton.hpp"
#include "event/Event.hpp"
#include "objects/Scene.hpp"
#include "scenes/SceneManager.hpp"

namespace Wendle::Engine {

// The book's page list. Keeps the current page and the pages reachable from it loaded as additive page
// scenes and unloads all others, shows only the current page's content, moves between pages, and runs
// the exit and entry steps of pages.
class MultipageManager : public Vask::Util::Singleton<MultipageManager> {
public:
    using SceneLoadState = Wendle::Engine::SceneLoadState;
    using PageWrapper = Wendle::Engine::PageWrapper;

    // The app's end page, appended behind the last page when AddBookEndPageOnLoad is set.
    static constexpr const char* BookEndPageName = "Book End Page";
    static inline bool AddBookEndPageOnLoad = true;
    // Where the current page index is kept in the book session's save data.
    static constexpr const char* SessionSaveDataFirstPageIndexKey = "Wendle.Engine.MultipageManager.FirstPageIndex";
    // AddBookEndPageOnLoad back to true (tests).
    static void ResetStatics() { AddBookEndPageOnLoad = true; }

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
    void RebuildPagesByName();
    const PageWrapper* FindPage(const std::string& pageName) const;
    int PositionOf(const PageWrapper& page) const;
    const PageWrapper* PageAt(int position) const;
    PageWrapper* PageAt(int position);

    void AppendBookEndPage();
    int ChooseStartIndex();
    // Loads the given page and the pages reachable from it, unloads the others, and makes it current.
    void LoadAroundPage(int position);
    void NeedPage(PageWrapper& page);
    void StartLoad(PageWrapper& page);
    void StartUnload(PageWrapper& page);
    void BindPage(PageWrapper& page, host::Scene& scene);
    void OnSceneLoaded(host::Scene& scene);
    void OnSceneUnloaded(host::Scene& scene);
    void OnLoadFinished(const std::string& pageName, const host::AsyncOperation& op);
    void OnUnloadFinished(const std::string& pageName, const host::AsyncOperation& op);
    void OnWillPersistBookSession();

    // Moving to the page at a position: by one page (oneStep) or by name.
    void TurnTo(int position, bool oneStep);
    void RunEntrySteps();
    void RunExitSteps();
    void RegisterPageEvent(bool open);
    // Runs the current page's entry steps once the given page is loaded (at once when it already is). A newer
    // move replaces a wait that has not finished.
    void EnterWhenLoaded(const std::string& pageName);
    host::FrameTask WaitForPage(std::string pageName);
    void CancelPendingEntry();

    int32_t currentPageIndex_ = 0;
    std::unordered_map<std::string, size_t> pagesByName_;
    host::FrameTaskId pendingEntry_;
    // The page whose entry steps ran last; only an entered page runs exit steps.
    host::Ref<Page> enteredPage_;
    host::EventToken sceneLoadedToken_;
    host::EventToken sceneUnloadedToken_;
    host::EventToken persistToken_;
};

} // namespace Wendle::Engine
