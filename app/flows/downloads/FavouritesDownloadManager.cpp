/*
 * Works through a queue of favourite titles and lets the bundle cache fetch them in turn. Start
 * launches Begin, which waits for the catalogue, queues the favourites that are not cached yet,
 * subscribes to the favourite and book events and sets pumping_ last. From then on Update takes
 * titles off the front and hands the suitable ones to DownloadAndUnload, which puts a failed title
 * back at the end. Coroutines and event handlers hold a Ref and look the manager up again before
 * using it, because it may be destroyed while they wait.
 */
#include "app/flows/downloads/FavouritesDownloadManager.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(FavouritesDownloadManager, "FavouritesDownloadManager");

using Caching::FirebaseAssetBundleCache;

// A null title is ignored. Nothing else is checked here: duplicates and titles that are not
// favourites are accepted, and Update sorts them out when their turn comes.
void FavouritesDownloadManager::AddToQueue(TitlePtr title) {
    if (title)
        Instance().queue_.push_back(std::move(title));
}

void FavouritesDownloadManager::Start() {
    // The app's quit reaches the queue from the first frame on, whether or not the catalogue loaded.
    host::Ref<FavouritesDownloadManager> self(this);
    if (host::Runtime::Exists())
        quitToken_ = host::Runtime::Current().quitting.Subscribe([self] {
            if (auto* manager = self.Get())
                manager->OnApplicationQuit();
        });
    (void)Begin();
}

host::Task<void> FavouritesDownloadManager::Begin() {
    host::Ref<FavouritesDownloadManager> self(this);
    pumping_ = false;
    co_await host::NextFrame();
    co_await host::NextFrame();
    co_await Session::LoadFirebaseData();
    // The manager may have been destroyed during the waits above, so from here on members are
    // reached through this pointer and not through `this`.
    auto* manager = self.Get();
    if (!manager)
        co_return;
    const auto titles = Session::TitleMetaData();
    // A missing catalogue counts as an empty one, so the subscriptions below are still made and
    // later favourites still get queued.
    for (const auto& title : titles ? *titles : std::vector<TitlePtr>{}) {
        if (!title || !Favourites::IsFavourite(title) || !title->RuntimeContentMetaData)
            continue;
        if (!FirebaseAssetBundleCache::GetAssetBundleHandler(*title)->ExistsInCache())
            manager->queue_.push_back(title);
    }
    // A title that stops being a favourite stays queued; its turn drops it.
    manager->favouriteToken_ = Favourites::FavouriteStatusChanged().Subscribe([self](const TitlePtr& title) {
        // A title marked, unmarked and marked again is queued twice. That is harmless: once the
        // first turn has stored the bundle, Update finds it in the cache and drops the second.
        if (auto* m = self.Get(); m && Favourites::IsFavourite(title))
            m->queue_.push_back(title);
    });
    manager->startedToken_ = BookLoader::OnStartedBookRuntime.Subscribe([self] {
        if (auto* m = self.Get())
            m->bookRuntimeActive_ = true;
    });
    manager->stoppedToken_ = BookLoader::OnStoppedBookRuntime.Subscribe([self] {
        if (auto* m = self.Get())
            m->bookRuntimeActive_ = false;
    });
    manager->pumping_ = true;
}

void FavouritesDownloadManager::Update() {
    if (!pumping_ || !Session::HasInternet() || bookRuntimeActive_ || queue_.empty() ||
        !IntroInformation::IntroHasBeenShown() || !FirebaseAssetBundleCache::ActiveDownloads().empty() ||
        (running_.IsValid() && !running_.IsDone()))
        return;
    // The title leaves the queue before it is checked, so an unsuitable one is dropped and cannot
    // block those behind it. At most one title is handled per call.
    TitlePtr title = queue_.front();
    queue_.pop_front();
    if (!title->RuntimeContentMetaData) {
        host::Log::Info("Empty content metadata: " + title->Id);
        return;
    }
    if (title->RuntimeContentMetaData->Key.empty()) {
        host::Log::Info("Empty content key: " + title->Id);
        return;
    }
    auto handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
    // Checked again at the title's turn, since the favourite mark and the cache may have changed
    // while it was queued.
    if (Favourites::IsFavourite(title) && title->IsVersionValid() && !handler->DownloadIsInProgress() &&
        !handler->ExistsInCache())
        running_ = DownloadAndUnload(title);
}

host::Task<void> FavouritesDownloadManager::DownloadAndUnload(TitlePtr title) {
    host::Ref<FavouritesDownloadManager> self(this);
    host::Log::Info("Favourtes managager is downloading $" + title->Id);
    auto handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
    co_await handler->DownloadAsync();
    // The details screen's title stays loaded for it; any other is unloaded again.
    if (title != Session::SelectedTitle())
        handler->UnloadLoadedAssetBundle();
    auto* manager = self.Get();
    if (!manager || handler->ExistsInCache() || !Favourites::IsFavourite(title))
        co_return;
    // Counts the requeues per title id for the manager's lifetime. With MaxRetries at 3, failures
    // one to three raise the count to 1, 2 and 3 and queue the title again; a fourth failure finds
    // 3 and stops.
    int& retries = manager->retries_[title->Id];
    if (retries >= MaxRetries) {
        host::Log::Warning("The favourite " + title->Id + " did not download; it is not tried again in this run.");
        co_return;
    }
    ++retries;
    manager->queue_.push_back(title);
}

void FavouritesDownloadManager::OnApplicationQuit() {
    const std::string introId = Session::RemoteConfig() ? Session::RemoteConfig()->IntroTitleId : std::string();
    const auto titles = Session::TitleMetaData();
    if (!titles)
        return;
    // Goes through the whole catalogue and not just queue_, so downloads started elsewhere in the
    // app are cancelled too.
    for (const auto& title : *titles) {
        if (!title || !title->RuntimeContentMetaData || title->Id == introId)
            continue;
        auto handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
        if (!handler->DownloadIsInProgress())
            continue;
        // A cancelled download stores nothing; a complete version in the cache is kept.
        host::Log::Info("Fav manager is cancelling the download of " + title->Id);
        handler->CancelDownload();
    }
}

void FavouritesDownloadManager::Unsubscribe() {
    Favourites::FavouriteStatusChanged().Unsubscribe(favouriteToken_);
    BookLoader::OnStartedBookRuntime.Unsubscribe(startedToken_);
    BookLoader::OnStoppedBookRuntime.Unsubscribe(stoppedToken_);
    // The runtime may already be gone when the manager is destroyed, and its event with it.
    if (host::Runtime::Exists())
        host::Runtime::Current().quitting.Unsubscribe(quitToken_);
}

void FavouritesDownloadManager::OnDestroy() {
    Unsubscribe();
    pumping_ = false;
}

} // namespace Orlind::App
