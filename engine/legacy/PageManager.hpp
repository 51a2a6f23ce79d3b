#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/legacy/Scene.hpp"
#include "engine/pages/ILegacyPageManager.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "tasks/FrameTask.hpp"

namespace host {
class Scene;
class SceneOperation;
} // namespace host

namespace Wendle::Engine {

// The page list of older books. Every page is a Scene: one in the book's own scene, or the root of a scene
// file of the page's name, loaded additively. Keeps the open page and the pages its nodes reach loaded and
// unloads the others; shows only the open page's content. Raises no page analytics and no page-entry event.
//
// A turn starts the opening of a page, which waits until the page has loaded. A turn while an opening is
// pending retargets it (a next or previous turn counts from the pending page), so the pages left in between
// are never entered and no entry step runs twice.
class PageManager : public host::Component, public ILegacyPageManager {
public:
    enum class SceneState { NotLoaded = 0, ShouldLoad = 1, ShouldUnload = 2, Loaded = 3, IsLoading = 4, NotScene = 5 };

    struct PageWrapper {
        // The page's Scene object name with every "/" made "-"; also the name of its scene file.
        std::string pageName;
        std::vector<std::string> reachablePages;
        SceneState sceneState = SceneState::NotLoaded;
        int32_t index = 0;
        bool isFirst = false;
        host::Ref<Scene> page;

        void Fields(host::FieldVisitor& v);
    };

    std::vector<PageWrapper> pages;
    int32_t openPageIndex = 0;
    // The page opened first inside the authoring editor; kept for the scene files that carry it.
    int32_t editModeFirstPageOverride = 0;
    // A page has loaded (or was asked to load and was there already).
    host::Event<> PageLoaded;

    // The scene loads and unloads of page managers still in progress.
    static int ActiveAsyncOperationCount();

    void NextPage() override;
    void PreviousPage() override;
    // Refuses a name that is not a page (std::invalid_argument) before anything changes.
    void GoToPage(const std::string& pageName) override;
    bool HasNextPage() const;
    bool HasPreviousPage() const;
    // The page name at a position; empty when there is none.
    std::string GetPageName(int index) const;
    int PageCount() const { return static_cast<int>(pages.size()); }

    // The page of that name (after "/" is made "-"), or null.
    const PageWrapper* FindPage(const std::string& pageName) const;
    // The page opened last, or null before the first opening has ended.
    const PageWrapper* OpenPage() const;
    // How many openings have ended; a page opened again counts again.
    int Openings() const { return openings_; }
    // An opening is waiting for its page.
    bool IsOpening() const { return target_.has_value(); }

    // Rebuilds `pages` from every Scene in the loaded scenes, in the order of their index (an authoring step).
    void UpdateSceneMap();

    // "/" made "-": how a Scene's object name becomes a page name.
    static std::string PageNameOf(const std::string& name);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    PageWrapper* Find(const std::string& pageName);
    int ChooseFirstPage();
    // Starts (or retargets) the opening of the page at a position.
    void Open(int position);
    host::FrameTask Opening();
    void FinishOpening(PageWrapper& page);
    void Load(PageWrapper& page);
    void Unload(PageWrapper& page);
    void Track(std::shared_ptr<host::SceneOperation> op);
    void OnSceneLoaded(host::Scene& scene);
    void OnSceneUnloaded(host::Scene& scene);
    // The page is the one being opened (or open) or reachable from it.
    bool Wanted(const PageWrapper& page) const;

    std::unordered_map<std::string, size_t> wrappersByName_;
    bool started_ = false;
    bool opened_ = false;
    int openings_ = 0;
    // The page position the pending opening waits for.
    std::optional<int> target_;
    host::FrameTaskId opening_;
    // Pages whose scene is being unloaded (a load asked for meanwhile is a new copy, arriving after).
    std::vector<std::string> unloading_;
    host::EventToken loadedToken_;
    host::EventToken unloadedToken_;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::PageManager::SceneState,
                {Wendle::Engine::PageManager::SceneState::NotLoaded, "NotLoaded"},
                {Wendle::Engine::PageManager::SceneState::ShouldLoad, "ShouldLoad"},
                {Wendle::Engine::PageManager::SceneState::ShouldUnload, "ShouldUnload"},
                {Wendle::Engine::PageManager::SceneState::Loaded, "Loaded"},
                {Wendle::Engine::PageManager::SceneState::IsLoading, "IsLoading"},
                {Wendle::Engine::PageManager::SceneState::NotScene, "NotScene"});
