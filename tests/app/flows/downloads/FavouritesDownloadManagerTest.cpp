// The favourites download queue: one download at a time, only while online, no title is open and the intro
// was shown; a cancelled download queued again; running downloads cancelled at quit, complete bundles kept.
#include "../../screens/DetailsFixture.hpp"

#include "app/flows/downloads/FavouritesDownloadManager.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "bundles/BundleCache.hpp"
#include "files/Files.hpp"
#include "platform/web/ScriptedServer.hpp"

namespace detailstest {
namespace {

using Orlind::App::Favourites;
using Orlind::App::FavouritesDownloadManager;
using Orlind::App::IntroInformation;
using Orlind::App::Caching::AssetBundleHandler;
using Orlind::App::Caching::FirebaseAssetBundleCache;

class DownloadQueueTest : public DetailsTest {
protected:
    void SetUp() override {
        DetailsTest::SetUp();
        ASSERT_TRUE(Pump([] { return FavouritesDownloadManager::Instance().Pumping(); }, 100));
    }
    // Serves the title's bundle slowly: a quarter per release.
    void Slow(const std::string& id) {
        const std::string& stored = Title(id)->RuntimeContentMetaData->path;
        const auto bytes = host::files::ReadAll(cloud.File("storage/" + stored.substr(stored.find("orlind-samples/"))));
        ASSERT_TRUE(bytes) << stored;
        slow.Serve("/" + id, {200, *bytes, bytes->size() / 4 + 1});
        Title(id)->RuntimeContentMetaData->path = slow.Url("/" + id);
    }
    std::shared_ptr<AssetBundleHandler> Handler(const std::string& id) {
        return FirebaseAssetBundleCache::GetAssetBundleHandler(*Title(id));
    }
    std::vector<std::string> Downloading() {
        std::vector<std::string> keys;
        for (const auto& handler : FirebaseAssetBundleCache::ActiveDownloads())
            keys.push_back(handler->ContentMetaData().Key);
        return keys;
    }
    FavouritesDownloadManager& Queue() { return FavouritesDownloadManager::Instance(); }
    webtest::ScriptedServer slow;
};

TEST_F(DownloadQueueTest, FavouritesDownloadOneAtATimeAndOnlyTheShownTitleStaysLoaded) {
    IntroInformation::SetIntroHasBeenShown(true);
    Slow("moon-garden");
    Slow("lantern-walk");
    Favourites::SetFavouriteStatus(Title("moon-garden"), true);
    Favourites::SetFavouriteStatus(Title("lantern-walk"), true);
    // The details screen shows the second: its bundle stays loaded once it is downloaded.
    Session::SetSelectedTitle(Title("lantern-walk"));
    runtime->Step();
    EXPECT_EQ(Downloading(), (std::vector<std::string>{"moon-garden-bundle-android"}));
    EXPECT_EQ(Queue().TitleDownloadQueue().size(), 1u);
    // While it runs the other waits, whatever the frames.
    for (int release = 0; release < 6; ++release) {
        slow.Release();
        runtime->StepFrames(3);
        EXPECT_LE(Downloading().size(), 1u) << release;
    }
    ASSERT_TRUE(Pump([&] { return Handler("moon-garden")->ExistsInCache(); }));
    EXPECT_FALSE(Handler("moon-garden")->AssetBundleIsLoaded());
    // The releases above may have carried the second download far already, or to its end.
    slow.Release(6);
    ASSERT_TRUE(Pump([&] { return Handler("lantern-walk")->ExistsInCache(); }));
    // Loading the finished download takes frames of its own.
    EXPECT_TRUE(Pump([&] { return Handler("lantern-walk")->AssetBundleIsLoaded(); }));
    EXPECT_EQ(slow.RequestCount(), 2u);
    EXPECT_TRUE(log.Contains("Favourtes managager is downloading $moon-garden"));
}

TEST_F(DownloadQueueTest, ADownloadCountsFromItsStartWhileItsStorageAddressIsResolved) {
    // The sample titles name their bundles by storage address, resolved over a round trip.
    auto handler = Handler("moon-garden");
    auto download = handler->LoadOrDownloadAsync(false);
    EXPECT_FALSE(log.Contains("moon-garden-bundle-android resolving asset bundle from URI: http"));
    EXPECT_TRUE(handler->DownloadIsInProgress());
    EXPECT_EQ(Downloading(), (std::vector<std::string>{"moon-garden-bundle-android"}));
    // A second caller joins it: one request, and the first is not disturbed.
    auto joined = handler->DownloadAsync();
    ASSERT_TRUE(Pump([&] { return download.IsDone() && joined.IsDone(); }));
    EXPECT_NE(download.Result(), nullptr);
    EXPECT_FALSE(log.Contains("Cancellation detected"));
    EXPECT_FALSE(handler->DownloadIsInProgress());
}

TEST_F(DownloadQueueTest, NothingDownloadsBeforeTheIntroOfflineOrForANewerEngineOrOnceUnmarked) {
    Favourites::SetFavouriteStatus(Title("moon-garden"), true);
    runtime->StepFrames(3);
    EXPECT_TRUE(Downloading().empty()) << "before the intro was shown";
    IntroInformation::SetIntroHasBeenShown(true);
    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    Session::CheckInternet();
    runtime->StepFrames(3);
    EXPECT_TRUE(Downloading().empty()) << "offline";
    EXPECT_EQ(Queue().TitleDownloadQueue().size(), 1u) << "going offline empties nothing";
    // Unmarked before its turn, and a favourite made for a newer engine: both leave without a download.
    Favourites::SetFavouriteStatus(Title("moon-garden"), false);
    Title("lantern-walk")->EngineVersion = "99.0";
    Favourites::SetFavouriteStatus(Title("lantern-walk"), true);
    host::Device::SetInternetReachability(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    Session::CheckInternet();
    runtime->StepFrames(4);
    EXPECT_TRUE(Queue().TitleDownloadQueue().empty());
    EXPECT_TRUE(Downloading().empty());
    EXPECT_FALSE(Handler("moon-garden")->ExistsInCache());
    EXPECT_FALSE(Handler("lantern-walk")->ExistsInCache());
}

TEST_F(DownloadQueueTest, TheQueueWaitsWhileATitleIsOpenAndQueuesTheDownloadItCancelledAgain) {
    IntroInformation::SetIntroHasBeenShown(true);
    Download("moon-garden");
    Slow("lantern-walk");
    Favourites::SetFavouriteStatus(Title("lantern-walk"), true);
    runtime->Step();
    ASSERT_EQ(Downloading(), (std::vector<std::string>{"lantern-walk-bundle-android"}));
    slow.Release();

    const int before = pageEntries;
    auto play = BookLoader::PlayTitle(Title("moon-garden"), true, true, true);
    ASSERT_TRUE(Pump([&] { return pageEntries > before; }));
    EXPECT_TRUE(Queue().BookRuntimeActive());
    EXPECT_TRUE(Downloading().empty()) << "the title loader cancelled it";
    runtime->StepFrames(10);
    EXPECT_TRUE(Downloading().empty()) << "the queue waits while the title is open";
    EXPECT_EQ(Queue().TitleDownloadQueue().size(), 1u);

    auto exit = BookLoader::ExitCurrentTitle(Reason::OverlayBackClicked);
    ASSERT_TRUE(Pump([&] { return play.IsDone() && exit.IsDone(); }));
    EXPECT_FALSE(Queue().BookRuntimeActive());
    ASSERT_TRUE(Pump([&] { return !Downloading().empty(); }, 50));
    slow.Release(8);
    ASSERT_TRUE(Pump([&] { return Handler("lantern-walk")->ExistsInCache(); }));
}

TEST_F(DownloadQueueTest, AtQuitARunningDownloadIsCancelledAndLeavesNoVersionWhileCompleteBundlesStay) {
    IntroInformation::SetIntroHasBeenShown(true);
    Download("moon-garden");
    Download("content-app-introduction");
    Favourites::SetFavouriteStatus(Title("moon-garden"), true);
    Slow("lantern-walk");
    Favourites::SetFavouriteStatus(Title("lantern-walk"), true);
    runtime->Step();
    slow.Release();
    ASSERT_TRUE(Pump([&] { return Handler("lantern-walk")->DownloadProgress() > 0; }));

    runtime->NotifyQuitting();
    EXPECT_TRUE(log.Contains("Fav manager is cancelling the download of lantern-walk"));
    EXPECT_FALSE(Handler("lantern-walk")->DownloadIsInProgress());
    EXPECT_FALSE(Handler("lantern-walk")->ExistsInCache());
    EXPECT_TRUE(host::BundleCache::GetCachedVersions("lantern-walk-bundle-android").empty());
    // Complete bundles stay: a favourite's and the intro title's.
    EXPECT_TRUE(Handler("moon-garden")->ExistsInCache());
    EXPECT_TRUE(Handler("content-app-introduction")->ExistsInCache());
    EXPECT_FALSE(log.Contains("Fav manager is cancelling the download of content-app-introduction"));
}

} // namespace
} // namespace detailstest
