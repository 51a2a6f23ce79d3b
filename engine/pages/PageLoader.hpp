#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "tasks/Task.hpp"

namespace host {
class Scene;
class SceneOperation;
} // namespace host

namespace Wendle::Engine {

class MultipageManager;
class PageWrapper;

// Brings one page's scene in and out of memory for the book (one loader per page, made by the book when it
// first wants the page). The book says whether it wants the page; every change of that wish is a new request
// with the next generation number and starts at once the one scene operation it needs, a load or an unload.
// Each operation is a task that awaits the platform's scene operation and then reports to the loader:
// - a load that arrives for the current generation is bound: the page holds the scene and its Page, whose
//   content shows only when it is the book's current page;
// - a load whose generation is stale (the page was released since) is ignored: its scene is hidden and unloaded;
// - an unload only ends; a stale one (a newer unload is in flight) leaves the page unloading.
// A request for the page while its load is in flight takes that load over, so no second copy is loaded; one
// while its unload is in flight loads it again at once (the platform completes scene operations in request
// order, so the new copy arrives after the old one has gone, and a scene being unloaded is never taken as loaded).
//
// Completions are handled inside the platform's completion of the scene operation, in the frame step that makes
// the scene live: a page scene that arrives is hidden before any of its components has started or updated.
//
// The loader is the only writer of its page's LoadedScene, PageComponent and SceneLoadState (which it publishes
// as NotLoaded, Loading, Loaded or Unloading; a request starts its operation at once, so ShouldLoad and
// ShouldUnload are never seen).
class PageLoader : public std::enable_shared_from_this<PageLoader> {
public:
    PageLoader(MultipageManager& book, PageWrapper& page);
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    // The book needs the page: its scene is loaded, or taken as it is when it is loaded already. A page that is
    // wanted and holds its scene or is loading it is left as it is; one whose load failed or whose scene was
    // unloaded by someone else is loaded again.
    void Want();
    // The book no longer needs the page: its content is hidden and its scene unloaded (once it has arrived,
    // when it is still loading).
    void Release();
    // The scene the page holds was unloaded by someone else: the page loses it and its Page.
    void LoseScene();
    // The load in flight (if any) completes before those of lower priority: the book ranks its pages by
    // their distance from the current one.
    void Prioritise(int priority);

    bool Wanted() const { return wanted_; }
    // The number of the latest request.
    uint32_t Generation() const { return generation_; }
    // The page holds its scene.
    bool IsLoaded() const;
    // A load for the latest request is in flight.
    bool IsLoading() const { return load_ && *load_ == generation_; }
    // Some scene operation of the page is in flight.
    bool IsBusy() const { return load_.has_value() || unload_.has_value(); }

private:
    friend class PageWrapper;

    static host::Task<void> Load(std::weak_ptr<PageLoader> self, std::shared_ptr<host::SceneOperation> op);
    static host::Task<void> Unload(std::weak_ptr<PageLoader> self, uint32_t generation,
                                   std::shared_ptr<host::SceneOperation> op);
    void Arrived(host::Scene* scene);
    void Unloaded(uint32_t generation);
    void StartLoad();
    void StartUnload(host::Scene& scene);
    void Bind(host::Scene& scene);
    void Publish();

    MultipageManager& book_;
    // The page's entry in the book's page list; kept right by PageWrapper when the entry moves.
    PageWrapper* page_;
    bool wanted_ = false;
    uint32_t generation_ = 0;
    // The generation that the load in flight serves (none when no load is in flight; there is at most one).
    std::optional<uint32_t> load_;
    // The generation of the latest unload in flight.
    std::optional<uint32_t> unload_;
    std::weak_ptr<host::SceneOperation> loadOp_;
};

} // namespace Wendle::Engine
