/*
 * Turns the pages of a book whose pages are scenes, keeping the open page and those reachable from
 * it loaded. The turning methods only set a target; a single task waits until that page is ready,
 * swaps the content and, a frame later, loads and unloads the others. Scene notifications move
 * each page's state on, and the task reads that state on every frame. Start must have run before
 * turning has an effect, as it fixes the names, states and name map that the rest relies on.
 */
#include "engine/legacy/PageManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/legacy/SceneUtility.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "resources/Resources.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "scenes/SceneManager.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PageManager, "Wendle.Engine.PageManager");

namespace {

// The scene operations of every page manager of the runtime, while in progress.
struct LegacySceneOperations {
    std::vector<std::shared_ptr<host::SceneOperation>> running;
    host::EventToken keep;
    // A hook holds the list for the runtime's life; without a share it would be gone as soon as it is made.
    static void Install(host::Runtime& runtime, const std::shared_ptr<LegacySceneOperations>& state) {
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
    // Run before counting and before adding, so finished operations neither count nor pile up.
    void Prune() {
        std::erase_if(running, [](const auto& op) { return !op || op->IsDone(); });
    }
};

using SceneState = PageManager::SceneState;

// The state alone is not enough: a page marked to be loaded or unloaded may still have a living
// Scene, and must pass through Load to become Loaded again.
bool Ready(const PageManager::PageWrapper& page) {
    return page.sceneState == SceneState::NotScene || (page.sceneState == SceneState::Loaded && page.page.Get());
}

} // namespace

void PageManager::PageWrapper::Fields(host::FieldVisitor& v) {
    v.Field("pageName", pageName);
    v.Field("reachablePages", reachablePages);
    v.Field("sceneState", sceneState);
    v.Field("index", index);
    v.Field("isFirst", isFirst);
    v.Field("page", page);
}

void PageManager::Fields(host::FieldVisitor& v) {
    // The former name lets data saved under "pageByPageName" still fill this field.
    v.Field("pages", pages, host::FormerName{"pageByPageName"});
    v.Field("openPageIndex", openPageIndex);
    v.Field("editModeFirstPageOverride", editModeFirstPageOverride);
}

int PageManager::ActiveAsyncOperationCount() {
    auto* ops = host::RuntimeLocal<LegacySceneOperations>::Get();
    if (!ops)
        return 0;
    ops->Prune();
    return static_cast<int>(ops->running.size());
}

void PageManager::Track(std::shared_ptr<host::SceneOperation> op) {
    if (auto* ops = host::RuntimeLocal<LegacySceneOperations>::Get()) {
        ops->Prune();
        ops->running.push_back(std::move(op));
    }
}

// "part/one" becomes "part-one". Lookups pass through here, so both spellings find the page, and
// applying it twice changes nothing more.
std::string PageManager::PageNameOf(const std::string& name) {
    std::string result = name;
    std::replace(result.begin(), result.end(), '/', '-');
    return result;
}

// ---- Queries ----

PageManager::PageWrapper* PageManager::Find(const std::string& pageName) {
    // The map holds positions in pages, so it must be rebuilt whenever that list is reordered or
    // replaced.
    auto it = wrappersByName_.find(PageNameOf(pageName));
    return it == wrappersByName_.end() ? nullptr : &pages[it->second];
}

const PageManager::PageWrapper* PageManager::FindPage(const std::string& pageName) const {
    auto it = wrappersByName_.find(PageNameOf(pageName));
    return it == wrappersByName_.end() ? nullptr : &pages[it->second];
}

const PageManager::PageWrapper* PageManager::OpenPage() const {
    // openPageIndex may come from the saved fields, so it means an open page only once an opening
    // has finished.
    if (!opened_ || openPageIndex < 0 || openPageIndex >= PageCount())
        return nullptr;
    return &pages[static_cast<size_t>(openPageIndex)];
}

bool PageManager::HasNextPage() const {
    // Judged by the open page, not by a pending target: during a turn the answer is still that for
    // the page being left.
    return openPageIndex < PageCount() - 1;
}

bool PageManager::HasPreviousPage() const {
    return openPageIndex > 0;
}

std::string PageManager::GetPageName(int index) const {
    if (index < 0 || index >= PageCount())
        return {};
    return pages[static_cast<size_t>(index)].pageName;
}

// Centres on the pending target, or else on the open page, and wants that page and those it
// reaches. While a turn from page 3 to page 9 is pending, a page reached only from 3 is no longer
// wanted. Pages are compared by address, so the argument must be an element of pages.
bool PageManager::Wanted(const PageWrapper& page) const {
    std::optional<int> around = target_;
    if (!around && opened_)
        around = openPageIndex;
    if (!around || *around < 0 || *around >= PageCount())
        return false;
    const PageWrapper& centre = pages[static_cast<size_t>(*around)];
    if (&centre == &page)
        return true;
    for (const auto& name : centre.reachablePages)
        if (PageNameOf(name) == page.pageName)
            return true;
    return false;
}

// ---- Start ----

void PageManager::Start() {
    BookSession::AllowedToShowMenu = true;
    host::RuntimeLocal<LegacySceneOperations>::Get();
    host::Ref<PageManager> self(this);
    loadedToken_ = host::SceneManager::sceneLoaded.Subscribe([self](host::Scene& scene, host::LoadSceneMode) {
        if (auto* manager = self.Get())
            manager->OnSceneLoaded(scene);
    });
    unloadedToken_ = host::SceneManager::sceneUnloaded.Subscribe([self](host::Scene& scene) {
        if (auto* manager = self.Get())
            manager->OnSceneUnloaded(scene);
    });

    // Leaving here keeps started_ false, so NextPage and PreviousPage do nothing in an empty book.
    if (pages.empty()) {
        host::Log::Error("Page Manager: the book has no pages, so there is no page to open.");
        return;
    }
    bool wellFormatted = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        PageWrapper& page = pages[i];
        // Normalised before it enters the map, since lookups use the normalised name.
        page.pageName = PageNameOf(page.pageName);
        if (!wrappersByName_.emplace(page.pageName, i).second)
            host::Log::Error("Page Manager: the page name \"" + page.pageName +
                             "\" is used twice; the later page is reached only by turning.");
        // The state read from the file means nothing: a page is either here already or not loaded.
        page.sceneState = page.page.Get() ? SceneState::NotScene : SceneState::NotLoaded;
        // A wrong index is only reported; turning goes by the position in the list.
        if (page.index != static_cast<int32_t>(i))
            wellFormatted = false;
    }
    if (!wellFormatted)
        host::Log::Error("Pages are not well-formatted.");
    started_ = true;
    Open(ChooseFirstPage());
}

// Needs at least one page. The page at position 0 wins if it is marked, then the first marked
// page, then position 0 regardless.
int PageManager::ChooseFirstPage() {
    if (pages[0].isFirst)
        return 0;
    host::Log::Error("Page at index 0 is not the first page.");
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].isFirst)
            return static_cast<int>(i);
    host::Log::Error("No page is marked as first page.");
    return 0;
}

void PageManager::OnDestroy() {
    host::SceneManager::sceneLoaded.Unsubscribe(loadedToken_);
    host::SceneManager::sceneUnloaded.Unsubscribe(unloadedToken_);
}

// ---- Turning ----

void PageManager::NextPage() {
    if (!started_)
        return;
    // Counts from the pending target, so two quick calls on page 2 lead to page 4 and not twice to
    // page 3.
    int from = target_.value_or(openPageIndex);
    if (from < PageCount() - 1)
        Open(from + 1);
}

void PageManager::PreviousPage() {
    if (!started_)
        return;
    int from = target_.value_or(openPageIndex);
    if (from > 0)
        Open(from - 1);
}

void PageManager::GoToPage(const std::string& pageName) {
    PageWrapper* page = Find(pageName);
    if (!page)
        throw std::invalid_argument("Page Manager: there is no page named \"" + PageNameOf(pageName) + "\".");
    // Find returns an element of pages, so its distance from the front is its position.
    if (started_)
        Open(static_cast<int>(page - pages.data()));
}

void PageManager::Open(int position) {
    if (position < 0 || position >= PageCount())
        return;
    // Read before the target is overwritten; it keeps a second Opening task from starting while
    // one is waiting.
    const bool pending = target_.has_value();
    target_ = position;
    if (pending)
        return; // the pending opening waits for the new page instead; the open page has been left already
    // The exit steps run with target_ already set, so a turn asked for by one of them only changes
    // the target. On the first opening no page is open and none run.
    if (const PageWrapper* open = OpenPage())
        if (Scene* scene = open->page.Get())
            scene->RunExitSteps();
    if (!target_)
        return; // an exit step moved the book on and that opening has ended meanwhile
    opening_ = StartTask(Opening());
}

host::FrameTask PageManager::Opening() {
    // The page is loaded when it is not (once: a load that fails ends the opening).
    std::optional<int> asked;
    // The target is read anew on each pass, because Open may change it while this task waits for a
    // frame.
    for (;;) {
        if (!target_)
            co_return;
        PageWrapper& page = pages[static_cast<size_t>(*target_)];
        if (Ready(page))
            break;
        if (page.sceneState == SceneState::NotScene) {
            host::Log::Error("Page Manager: the page \"" + page.pageName + "\" has no Scene, so it is not opened.");
            target_.reset();
            co_return;
        }
        if (page.sceneState != SceneState::IsLoading) {
            // Not loading, not ready and already asked for means that the load failed. A changed
            // target differs from asked and gets a load of its own: after asking for 3, a turn to
            // 5 asks for 5.
            if (asked == *target_) {
                host::Log::Error("Page Manager: the page \"" + page.pageName + "\" could not be loaded.");
                target_.reset();
                co_return;
            }
            asked = *target_;
            Load(page);
            // Load makes a page whose Scene is still held Loaded at once, so it opens without
            // waiting a frame.
            if (Ready(page))
                break;
        }
        co_await host::NextFrameWait{};
    }
    FinishOpening(pages[static_cast<size_t>(*target_)]);

    // The opened page gets its frame before the work for its neighbours begins. The loop then acts
    // on the states as they are by that time.
    co_await host::NextFrameWait{};
    for (PageWrapper& page : pages) {
        if (page.sceneState == SceneState::NotScene)
            PageLoaded.Raise();
        else if (page.sceneState == SceneState::ShouldLoad)
            Load(page);
        else if (page.sceneState == SceneState::ShouldUnload)
            Unload(page);
    }
}

void PageManager::FinishOpening(PageWrapper& opened) {
    // Marks every other loaded page for unloading first, so that the reachable ones can be taken
    // back below. Turning from 3 to 4, where 4 reaches 3 and 5, marks 3 to unload and then to
    // load; Load finds its Scene alive and sets it to Loaded without loading it twice, while 5 is
    // really loaded.
    for (PageWrapper& page : pages)
        if (&page != &opened && page.sceneState == SceneState::Loaded)
            page.sceneState = SceneState::ShouldUnload;
    for (const auto& name : opened.reachablePages) {
        PageWrapper* page = Find(name);
        if (!page) {
            host::Log::Error("Page Manager: the page \"" + opened.pageName + "\" reaches \"" + name +
                             "\", which is not a page.");
            continue;
        }
        // A page still loading keeps its one load.
        if (page != &opened && page->sceneState != SceneState::NotScene && page->sceneState != SceneState::IsLoading)
            page->sceneState = SceneState::ShouldLoad;
    }
    // The others close before the opened page is enabled, so two pages do not show their content
    // together.
    for (PageWrapper& page : pages)
        if (&page != &opened)
            if (Scene* scene = page.page.Get(); scene && scene->IsOpen())
                scene->DisableContent();
    openPageIndex = static_cast<int32_t>(&opened - pages.data());
    opened_ = true;
    // Cleared before the entry steps, so that a step which turns the page starts a new opening
    // instead of changing the target of this finished one.
    target_.reset();
    ++openings_;
    if (Scene* scene = opened.page.Get()) {
        scene->EnableContent();
        scene->RunEntrySteps();
    }
}

// ---- Loading ----

void PageManager::Load(PageWrapper& page) {
    if (page.sceneState == SceneState::IsLoading)
        return;
    if (page.sceneState == SceneState::NotScene) {
        PageLoaded.Raise();
        return;
    }
    // A scene on its way out may still have a living Scene, but it is about to vanish, so the page
    // needs a fresh copy.
    const bool unloading = std::find(unloading_.begin(), unloading_.end(), page.pageName) != unloading_.end();
    if (page.page.Get() && !unloading) {
        page.sceneState = SceneState::Loaded;
        PageLoaded.Raise();
        return;
    }
    // Set before the request, so a second Load returns early and the unloading of an older copy
    // does not reset the state.
    page.sceneState = SceneState::IsLoading;
    auto op = host::SceneManager::LoadSceneAsync(page.pageName, host::LoadSceneMode::Additive);
    Track(op);
    host::Ref<PageManager> self(this);
    std::string name = page.pageName;
    // Captures the name, not the wrapper, because UpdateSceneMap can replace the list before the
    // load ends. Success only raises the event here; OnSceneLoaded is what sets the state to
    // Loaded. After a failure the state falls back to NotLoaded, which tells a waiting Opening to
    // give up.
    op->completed.Subscribe([self, name](host::AsyncOperation& done) {
        PageManager* manager = self.Get();
        if (!manager)
            return;
        PageWrapper* wrapper = manager->Find(name);
        if (done.Failed()) {
            host::Log::Error("Page Manager: the page \"" + name + "\" could not be loaded: " + done.ErrorText());
            if (wrapper && wrapper->sceneState == SceneState::IsLoading)
                wrapper->sceneState = SceneState::NotLoaded;
            return;
        }
        manager->PageLoaded.Raise();
    });
}

void PageManager::Unload(PageWrapper& page) {
    if (page.sceneState == SceneState::NotScene)
        return;
    if (std::find(unloading_.begin(), unloading_.end(), page.pageName) != unloading_.end())
        return; // one unload is on its way already
    Scene* held = page.page.Get();
    host::Scene* scene = held ? held->GetObject().GetScene() : nullptr;
    if (!scene) {
        // Nothing of the page is loaded: no notification will come.
        page.page.Reset();
        page.sceneState = SceneState::NotLoaded;
        return;
    }
    // Listed until OnSceneUnloaded takes the name off; meanwhile Unload asks no second time and
    // Load does not reuse the departing Scene.
    unloading_.push_back(page.pageName);
    if (auto op = host::SceneManager::UnloadSceneAsync(scene))
        Track(op);
}

void PageManager::OnSceneLoaded(host::Scene& scene) {
    PageWrapper* page = Find(scene.Name());
    // The notification comes for other scenes as well. The last test refuses a scene named "a/b",
    // which the lookup would otherwise take for the page "a-b".
    if (!page || page->sceneState == SceneState::NotScene || PageNameOf(scene.Name()) != scene.Name())
        return;
    Scene* root = nullptr;
    for (host::SceneObject* object : scene.RootObjects())
        if ((root = object->GetComponent<Scene>()))
            break;
    if (!root) {
        host::Log::Error("Page Manager: the scene \"" + scene.Name() +
                         "\" has no Scene at its root, so it is no page.");
        page->sceneState = SceneState::NotLoaded;
        host::SceneManager::UnloadSceneAsync(&scene);
        return;
    }
    page->sceneState = SceneState::Loaded;
    page->page = root;
    // An arriving page stays hidden until FinishOpening enables it.
    root->DisableContent();
    // A page no longer wanted by the time it arrives goes again.
    if (!Wanted(*page)) {
        page->sceneState = SceneState::ShouldUnload;
        Unload(*page);
    }
}

void PageManager::OnSceneUnloaded(host::Scene& scene) {
    PageWrapper* page = Find(scene.Name());
    if (!page || page->sceneState == SceneState::NotScene)
        return;
    if (auto it = std::find(unloading_.begin(), unloading_.end(), page->pageName); it != unloading_.end())
        unloading_.erase(it);
    // The page's own copy has gone (not some other scene of that name).
    if (Scene* held = page->page.Get(); held && held->GetObject().GetScene() != &scene)
        return;
    page->page.Reset();
    // IsLoading here means that a new copy was requested while the old one was leaving. Resetting
    // it would make a waiting Opening take the load for failed.
    if (page->sceneState != SceneState::IsLoading)
        page->sceneState = SceneState::NotLoaded;
    // Comes after the reference is dropped, so that assets used only by this page can be released.
    host::Resources::UnloadUnusedAssets();
}

// ---- Authoring ----

void PageManager::UpdateSceneMap() {
    if (!host::World::Exists())
        return;
    std::vector<Scene*> found = host::FindObjectsByType<Scene>(true);
    // Stable, so pages with equal indices keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(), [](const Scene* a, const Scene* b) { return a->index < b->index; });
    pages.clear();
    for (Scene* scene : found) {
        PageWrapper page;
        page.pageName = PageNameOf(scene->Name());
        page.isFirst = scene->isFirstScene;
        page.index = scene->index;
        page.page = scene;
        pages.push_back(std::move(page));
    }
    // The name map must match the new list before the reachable pages are gathered, since that
    // step is handed this manager.
    wrappersByName_.clear();
    for (size_t i = 0; i < pages.size(); ++i)
        wrappersByName_.emplace(pages[i].pageName, i);
    for (PageWrapper& page : pages)
        if (Scene* scene = page.page.Get())
            if (host::SceneObject* root = scene->Content())
                page.reachablePages = SceneUtility::GetReachablePages(*root, this);
}

} // namespace Wendle::Engine
