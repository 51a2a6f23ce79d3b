#include "engine/pages/PageLoader.hpp"

#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageUtility.hpp"
#include "engine/pages/PageWrapper.hpp"
#include "log/Log.hpp"
#include "scenes/SceneManager.hpp"
#include "tasks/AsyncOperation.hpp"

namespace Wendle::Engine {

namespace {

void Hide(host::Scene& scene) {
    if (Page* page = PageUtility::GetPageFromScene(&scene))
        page->DisableContent();
}

} // namespace

PageLoader::PageLoader(MultipageManager& book, PageWrapper& page) : book_(book), page_(&page) {}

bool PageLoader::IsLoaded() const {
    return page_->LoadedScene.Get() != nullptr;
}

void PageLoader::Want() {
    if (wanted_ && (load_ || page_->LoadedScene.IsAssigned()))
        return;
    wanted_ = true;
    ++generation_;
    if (load_) {
        // Released while its load was in flight and wanted again: that load now serves this request.
        load_ = generation_;
        Publish();
        return;
    }
    // A scene of the page's name that is loaded already is taken as it is, unless the page's own unload is in
    // flight (the scene found could be the one on its way out).
    if (!unload_)
        if (host::Scene* scene = host::SceneManager::GetSceneByName(page_->name)) {
            Bind(*scene);
            return;
        }
    StartLoad();
    Publish();
}

void PageLoader::Release() {
    if (!wanted_)
        return;
    wanted_ = false;
    ++generation_;
    if (Page* page = page_->PageComponent.Get())
        page->DisableContent();
    host::Scene* scene = page_->LoadedScene.Get();
    page_->LoadedScene.Reset();
    page_->PageComponent.Reset();
    // A load in flight is stale now: its scene is unloaded when it arrives.
    if (scene)
        StartUnload(*scene);
    Publish();
}

void PageLoader::LoseScene() {
    page_->LoadedScene.Reset();
    page_->PageComponent.Reset();
    Publish();
}

void PageLoader::StartLoad() {
    load_ = generation_;
    // A page builds in a frame of its own, so that a turn never builds all the pages around it at once.
    auto op = host::SceneManager::LoadSceneAsync(page_->name, host::LoadSceneMode::Additive);
    op->oneAFrame = true;
    loadOp_ = op;
    Load(weak_from_this(), std::move(op));
}

void PageLoader::Prioritise(int priority) {
    if (auto op = loadOp_.lock(); op && load_)
        op->priority = priority;
}

void PageLoader::StartUnload(host::Scene& scene) {
    unload_ = generation_;
    Unload(weak_from_this(), generation_, host::SceneManager::UnloadSceneAsync(&scene));
}

host::Task<void> PageLoader::Load(std::weak_ptr<PageLoader> self, std::shared_ptr<host::SceneOperation> op) {
    co_await host::ToTask(op, host::OperationAwait::UntilDone);
    host::Scene* scene = op->Failed() ? nullptr : op->scene.Get();
    if (auto loader = self.lock()) {
        loader->Arrived(scene);
        co_return;
    }
    // The page left the book (or the book closed) while its scene loaded: nobody wants the scene.
    if (scene) {
        Hide(*scene);
        host::SceneManager::UnloadSceneAsync(scene);
    }
}

host::Task<void> PageLoader::Unload(std::weak_ptr<PageLoader> self, uint32_t generation,
                                    std::shared_ptr<host::SceneOperation> op) {
    co_await host::ToTask(op, host::OperationAwait::UntilDone);
    if (auto loader = self.lock())
        loader->Unloaded(generation);
}

void PageLoader::Arrived(host::Scene* scene) {
    bool current = load_ && *load_ == generation_;
    load_.reset();
    if (!scene) {
        host::Log::Error("Multipage Manager: the page \"" + page_->name + "\" could not be loaded.");
        Publish();
        return;
    }
    if (current) {
        Bind(*scene);
        return;
    }
    Hide(*scene);
    StartUnload(*scene);
    Publish();
}

void PageLoader::Unloaded(uint32_t generation) {
    if (unload_ == generation)
        unload_.reset();
    Publish();
}

void PageLoader::Bind(host::Scene& scene) {
    page_->LoadedScene = &scene;
    page_->PageComponent = PageUtility::GetPageFromScene(&scene);
    if (Page* page = page_->PageComponent.Get()) {
        if (book_.IsCurrentPage(*page_))
            page->EnableContent();
        else
            page->DisableContent();
    }
    Publish();
}

void PageLoader::Publish() {
    SceneLoadState state = SceneLoadState::NotLoaded;
    if (load_)
        state = *load_ == generation_ ? SceneLoadState::Loading : SceneLoadState::Unloading;
    else if (page_->LoadedScene.IsAssigned())
        state = SceneLoadState::Loaded;
    else if (unload_ && !wanted_)
        state = SceneLoadState::Unloading;
    page_->SceneLoadState = state;
}

} // namespace Wendle::Engine
