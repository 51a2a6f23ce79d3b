// Bundle handlers and their registry against loopback servers on the virtual clock: downloads with
// progress, joined loads, cancellation, deletion during a download, hash changes and offline reads.
#include <gtest/gtest.h>

#include "app/content/FirebaseAssetBundleCache.hpp"
#include "bundles/BundleCache.hpp"
#include "bundles/BundlePacker.hpp"
#include "cloud/FolderBackend.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/bundles/BundleTestSupport.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "web/Network.hpp"

namespace {

namespace fs = std::filesystem;
using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TopBannerMetadata;
using Orlind::App::Caching::AssetBundleHandler;
using Orlind::App::Caching::FirebaseAssetBundleCache;
using Handlers = std::vector<std::shared_ptr<AssetBundleHandler>>;

class BundleHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache lies below the app data folder, so pointing this at a temporary folder keeps
        // the tests away from each other's versions.
        host::RuntimeOptions options;
        options.appDataFolder = appData.Path();
        rt = std::make_unique<host::Runtime>(options);
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        ASSERT_TRUE(backend->StartHttpServer());
        // A real bundle is packed and read back as bytes, because the downloads must end in
        // something that loads.
        bundletest::WriteTitle(work, "lantern-walk");
        host::BundlePacker::Pack(work.File("lantern-walk"), work.File("b"));
        bundle = *host::files::ReadAll(work.File("b"));
    }
    void TearDown() override {
        rt.reset(); // first: it closes the connections that the servers would wait on
        backend.reset();
    }
    // The size is part of the reference's hash and so of the version. Tests make a new version of
    // a key by changing just this number, which need not be the true length.
    static ContentDataReference Ref(const std::string& key, const std::string& address, int64_t size) {
        ContentDataReference r;
        r.Key = key;
        r.path = address;
        r.SizeBytes = size;
        return r;
    }
    // All titles made here have the same id, yet those with different keys get handlers of their
    // own: a handler belongs to the key of the reference, not to the title.
    static TitleData Title(const ContentDataReference& r) {
        TitleData t;
        t.Id = "lantern-walk";
        t.RuntimeContentMetaData = r;
        return t;
    }
    // A bundle served in four steps that the test releases.
    std::string Slow(const std::string& path) {
        // The added byte rounds the step up so that four always suffice. A body of 1003 bytes goes
        // in steps of 251, the last one shorter; steps of 250 would leave 3 bytes for a fifth.
        scripted.Serve(path, {200, bundle, bundle.size() / 4 + 1});
        return scripted.Url(path);
    }
    // False if the task does not end in the time allowed, so callers assert on it before they
    // touch the result.
    template <class T> bool Finish(const host::Task<T>& task) {
        return webtest::PumpUntil(*rt, [&] { return task.IsDone(); });
    }
    // Gives network events that are already on their way a chance to be handled, for checks that
    // nothing more happens.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host::WebRequest::WaitForActivity(5);
            rt->Step();
        }
    }
    // The versions on disk as paths relative to the cache, in the form key/hash. The error code
    // overloads make a cache folder that does not exist yet an empty list instead of an exception.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(appData.File("bundle-cache"), ec), end; !ec && it != end;
             it.increment(ec))
            // A version's check record is written in the background and is not a version.
            if (it->is_regular_file() &&
                it->path().filename().string().find(host::BundleCache::CheckRecordSuffix) == std::string::npos)
                files.push_back(fs::relative(it->path(), appData.File("bundle-cache")).string());
        // Directory iteration has no defined order, and the tests compare whole lists.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Declared first, so the capture is running before SetUp and ends after the other members are
    // gone.
    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    cloudtest::CloudTestFolder cloud;
    cloudtest::CloudTestFolder work;
    webtest::ScriptedServer scripted;
    std::unique_ptr<host::Runtime> rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    std::string bundle;
};

TEST_F(BundleHandlerTest, ADownloadShowsItsProgressAndASecondLoadJoinsIt) {
    auto r = Ref("titles/lantern", Slow("/lantern"), 1000);
    auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r));
    // The same key and hash give the same handler, which is what lets separate callers share a
    // download.
    EXPECT_EQ(FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r)), h);
    EXPECT_FALSE(h->ExistsInCache());
    EXPECT_EQ(h->DownloadProgress(), 0.0f);

    auto first = h->LoadOrDownloadAsync(false);
    // No frame has been stepped since the call, so the handler counts as downloading from the
    // moment it is asked.
    EXPECT_TRUE(h->DownloadIsInProgress());
    EXPECT_EQ(FirebaseAssetBundleCache::ActiveDownloads(), Handlers{h});
    EXPECT_TRUE(log.Contains("titles/lantern resolving asset bundle from URI: " + scripted.Url("/lantern")));
    // The intro opening the title while the start-up still downloads it: the same load, the same request.
    auto joined = h->DownloadAsync();
    float last = 0;
    // Three of the four steps. After each the progress must have grown and still be below 1, with
    // nothing visible in the cache, so an unfinished download is not taken for a version.
    for (int step = 1; step <= 3; ++step) {
        scripted.Release();
        ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return h->DownloadProgress() > last; })) << step;
        last = h->DownloadProgress();
        EXPECT_LT(last, 1.0f);
        EXPECT_FALSE(first.IsDone());
        EXPECT_FALSE(h->ExistsInCache());
    }
    scripted.Release();
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(joined));
    ASSERT_NE(first.Result(), nullptr);
    // The joined caller receives the very same bundle, not a second one loaded from the same file.
    EXPECT_EQ(joined.Result(), first.Result());
    EXPECT_EQ(h->AssetBundle(), first.Result());
    EXPECT_EQ(scripted.RequestCount(), 1u);
    EXPECT_TRUE(log.Contains("titles/lantern (Down)load operation done. Already loaded = False"));
    EXPECT_FALSE(log.Contains("Cancellation detected"));
    EXPECT_FALSE(h->DownloadIsInProgress());
    EXPECT_TRUE(FirebaseAssetBundleCache::ActiveDownloads().empty());
    EXPECT_EQ(h->DownloadProgress(), 1.0f);

    // Unloaded by the platform: the handler holds no bundle and loads the cached version again.
    host::AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(h->AssetBundleIsLoaded());
    // The handler must notice an unload that it did not start itself and return null instead of a
    // pointer to a bundle that is gone.
    EXPECT_EQ(h->AssetBundle(), nullptr);
    auto reloaded = h->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(reloaded));
    ASSERT_NE(reloaded.Result(), nullptr);
    EXPECT_NE(reloaded.Result(), first.Result());
    // Still the single request from the start: the reload was served from the cache.
    EXPECT_EQ(scripted.RequestCount(), 1u);

    // Unloaded, the version stays cached.
    h->UnloadLoadedAssetBundle();
    EXPECT_FALSE(h->AssetBundleIsLoaded());
    EXPECT_TRUE(h->ExistsInCache());
    // Progress describes the cached version, so it stays at 1 although no bundle is in memory.
    EXPECT_EQ(h->DownloadProgress(), 1.0f);
    EXPECT_TRUE(host::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleHandlerTest, ACachedVersionLoadsOfflineWithoutResolvingItsAddressAndADownloadClearsOtherVersions) {
    cloud.Write("storage/local/bundles/v1", bundle);
    auto r1 = Ref("titles/t", "gs://local/bundles/v1", 1000);
    // Planted under the same key with another hash, so that the download has something to clear.
    appData.Write("bundle-cache/titles/t/" + host::Hash128::Of("older").ToString(), "an older version");
    auto h1 = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r1));
    auto task = h1->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(task));
    ASSERT_NE(task.Result(), nullptr);
    EXPECT_TRUE(log.Contains("titles/t resolving asset bundle from URI: " + backend->HttpServer().BaseUrl()));
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"titles/t/" + r1.Hash().ToString()});

    // With the bundle still in memory the next load would not have to touch the cache.
    h1->UnloadLoadedAssetBundle();
    host::Network::SetReachable(false);
    log.Clear();
    // Taken before the offline load, to show that the cached version is opened without any
    // request.
    size_t served = backend->HttpServer().RequestCount();
    auto offline = h1->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(offline));
    ASSERT_NE(offline.Result(), nullptr);
    // For a cached version the address is logged as stored, since exchanging it would need the
    // network.
    EXPECT_TRUE(log.Contains("titles/t resolving asset bundle from URI: gs://local/bundles/v1"));
    EXPECT_EQ(backend->HttpServer().RequestCount(), served);

    // A new version of the key: a new handler that is not cached; the old one's bundle is unloaded.
    host::Network::SetReachable(true);
    // Key and address are unchanged and only the size goes from 1000 to 1001. That gives another
    // hash, so the cached version no longer counts.
    auto r2 = Ref("titles/t", "gs://local/bundles/v1", 1001);
    auto h2 = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r2));
    EXPECT_NE(h2, h1);
    EXPECT_TRUE(log.Contains("Creating new AB handler due to changes: titles/t"));
    // Making the new handler unloads the old one's bundle at once, even for callers that still
    // hold the old handler.
    EXPECT_FALSE(h1->AssetBundleIsLoaded());
    EXPECT_FALSE(h2->ExistsInCache());
    EXPECT_EQ(h2->DownloadProgress(), 0.0f);
    EXPECT_EQ(FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r2)), h2);

    // Offline with nothing cached: none, and nothing cached.
    host::Network::SetReachable(false);
    // The load ends normally with no bundle, so a caller has to test the result for null and
    // cannot rely on an error.
    auto none = h2->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(none));
    EXPECT_EQ(none.Result(), nullptr);
    EXPECT_FALSE(h2->ExistsInCache());
}

TEST_F(BundleHandlerTest, ABundleStoredUnderANameWithASpaceDownloads) {
    // A space cannot stand in a URL as it is, so the name has to be escaped in the download
    // address and still lead back to this file.
    cloud.Write("storage/local/bundles/lantern walk", bundle);
    auto h =
        FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref("titles/w", "gs://local/bundles/lantern walk", 9)));
    auto task = h->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(task));
    EXPECT_NE(task.Result(), nullptr) << log.Dump();
    EXPECT_TRUE(h->ExistsInCache());
}

// Four ways to stop a download, which must leave the same state: the task ended with null, no
// version in the cache and no partial file. They differ only in who starts the stop.
TEST_F(BundleHandlerTest, CancellingDeletingOrReplacingAHandlerStopsItsDownloadAndCachesNothing) {
    cloud.Write("storage/local/bundles/new", bundle);
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<AssetBundleHandler>&)> stop;
    } cases[] = {
        {"CancelDownload", [](auto& h) { h->CancelDownload(); }},
        {"CancelAllDownloads", [](auto&) { FirebaseAssetBundleCache::CancelAllDownloads(); }},
        {"DeleteInCache", [](auto& h) { h->DeleteInCache(); }},
        {"a new hash for the key",
         [&](auto& h) {
             // The replacement is fetched from the back end's server, because the scripted server
             // would hold it back until more steps are released.
             auto newer = Ref(h->ContentMetaData().Key, "gs://local/bundles/new", 7);
             auto replacement = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(newer));
             ASSERT_TRUE(Finish(replacement->LoadOrDownloadAsync(false)));
             ASSERT_TRUE(replacement->AssetBundleIsLoaded());
             // Leaves the cached file as the only trace of the replacement, which the loop below
             // looks for.
             replacement->UnloadLoadedAssetBundle();
         }},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A key for each case keeps the handler and the versions of one case out of the next.
        std::string key = "titles/case-" + std::to_string(n++);
        webtest::ScriptedServer server; // its own count of released steps
        server.Serve("/b", {200, bundle, bundle.size() / 4 + 1});
        auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref(key, server.Url("/b"), 1000)));
        auto task = h->LoadOrDownloadAsync(false);
        // One of four steps, so the stop comes when part of the body has been received and the
        // download is neither waiting to start nor done.
        server.Release();
        ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return h->DownloadProgress() > 0; }));
        c.stop(h);
        // True straight after the call, with no frame stepped. The task itself ends only when the
        // runtime runs on.
        EXPECT_FALSE(h->DownloadIsInProgress());
        ASSERT_TRUE(Finish(task));
        EXPECT_EQ(task.Result(), nullptr);
        EXPECT_TRUE(log.Contains(key + " Cancellation detected"));
        EXPECT_FALSE(h->ExistsInCache());
        // Three more steps complete the body. Data that arrives after the stop must not finish the
        // version after all.
        server.Release(3); // the rest of the body changes nothing now
        Frames(5);
        EXPECT_FALSE(h->ExistsInCache());
        // Only a replacement's version is cached, and no unfinished file is left.
        for (auto& file : CacheFiles())
            EXPECT_EQ(file.find(key + "/"), std::string(c.name) == "a new hash for the key" ? 0u : std::string::npos)
                << file;
        // Partial files carry ".part" in their names, and a stopped download has to remove its
        // own.
        for (auto& file : CacheFiles())
            EXPECT_EQ(file.find(".part"), std::string::npos) << file;
    }

    // A load after a cancellation makes a new request instead of joining the cancelled one.
    auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref("titles/again", Slow("/again"), 1)));
    // Cancelled and asked for again without a frame in between, so the first task has not ended
    // yet when the retry starts. The retry must not attach itself to it.
    auto cancelled = h->LoadOrDownloadAsync(false);
    h->CancelDownload();
    auto retry = h->LoadOrDownloadAsync(false);
    // Enough steps for a whole body, which only the second request can use to finish.
    scripted.Release(4);
    ASSERT_TRUE(Finish(retry));
    ASSERT_TRUE(Finish(cancelled));
    EXPECT_EQ(cancelled.Result(), nullptr);
    EXPECT_NE(retry.Result(), nullptr);
}

TEST_F(BundleHandlerTest, TheExceptedHandlerKeepsItsDownloadAndItsBundle) {
    cloud.Write("storage/local/bundles/a", bundle);
    // This one comes from the back end's server and is loaded right away, while the two scripted
    // ones stay in progress until their steps are released.
    auto a = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref("a", "gs://local/bundles/a", 1)));
    ASSERT_TRUE(Finish(a->LoadOrDownloadAsync(false)));
    auto b = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref("b", Slow("/b"), 1)));
    auto c = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref("c", Slow("/c"), 1)));
    auto tb = b->LoadOrDownloadAsync(false);
    auto tc = c->LoadOrDownloadAsync(false);
    // A finished download is no longer listed, so only b and c appear, in this order.
    EXPECT_EQ(FirebaseAssetBundleCache::ActiveDownloads(), (Handlers{b, c}));
    // The argument names the handler to spare, not the one to cancel. Called without one, nothing
    // is spared, and UnloadAll works the same way.
    FirebaseAssetBundleCache::CancelAllDownloads(b);
    EXPECT_EQ(FirebaseAssetBundleCache::ActiveDownloads(), Handlers{b});
    FirebaseAssetBundleCache::UnloadAll(a);
    EXPECT_TRUE(a->AssetBundleIsLoaded());
    FirebaseAssetBundleCache::UnloadAll();
    EXPECT_FALSE(a->AssetBundleIsLoaded());
    ASSERT_TRUE(Finish(tc));
    // None of its steps was ever released; the cancellation alone ended the task.
    EXPECT_EQ(tc.Result(), nullptr);
    scripted.Release(4);
    ASSERT_TRUE(Finish(tb));
    // UnloadAll ran while this download was still going, and the bundle arrives all the same:
    // unloading concerns loaded bundles, not downloads.
    EXPECT_NE(tb.Result(), nullptr);
}

TEST_F(BundleHandlerTest, ABannerWithoutThisPlatformGivesNoHandlerAndATitleWithoutABundleIsRefused) {
    TopBannerMetadata banner;
    banner.Id = "topbanner-default";
    // The addresses lead nowhere, which does no harm because getting a handler does not start a
    // download.
    banner.PerPlatformRefs = std::map<std::string, ContentDataReference>{{"ios", Ref("banner-ios", "gs://x/y", 1)}};
    EXPECT_EQ(FirebaseAssetBundleCache::GetAssetBundleHandler(banner), nullptr);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "The top banner topbanner-default has no bundle for the platform android."));
    banner.PerPlatformRefs->emplace("android", Ref("banner-android", "gs://x/z", 1));
    auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(banner);
    ASSERT_NE(h, nullptr);
    // The handler takes its cache name from the key of the entry for this platform, here the one
    // just added beside "ios".
    EXPECT_EQ(h->CachedBundleHandle().name, "banner-android");
    // A banner without any platform map is treated like one that lacks this platform.
    banner.PerPlatformRefs.reset();
    EXPECT_EQ(FirebaseAssetBundleCache::GetAssetBundleHandler(banner), nullptr);

    TitleData title;
    title.Id = "no-bundle";
    // A title without a bundle throws where a banner gives null, so callers need a different check
    // for each.
    EXPECT_THROW(FirebaseAssetBundleCache::GetAssetBundleHandler(title), std::invalid_argument);
}

// Hostile bundle addresses and downloads: a file far beyond its record's size is cut at the size with its
// margin, a trickle ends at the low-speed limit (on the virtual clock), and a document may name a local
// file only inside the cloud's storage. Each fails with its reason logged, caches nothing, and the next
// good bundle still loads.
TEST_F(BundleHandlerTest, HostileBundleDownloadsAreBoundedAndCacheNothing) {
    cloud.Write("storage/local/titles/lantern.bundle", bundle);
    // The same good bundle outside the storage folder, so only its address can be the reason for
    // the refusal.
    work.Write("elsewhere.bundle", bundle);
    // The body is 3 MiB. The limit is the record's size plus 1 MiB: 1000 + 1048576 = 1049576
    // bytes, the number in the expected message.
    scripted.Serve("/huge", {200, std::string(3u << 20, 'h'), 0, std::string::npos, {}, true});
    // The steps are 16 bytes long and this test releases none, so the transfer stays below 1024
    // bytes in 30 seconds. The case is given 31 seconds to get past that mark.
    scripted.Serve("/trickle", {200, bundle, 16});
    struct Case {
        const char* key;
        std::string address;
        int64_t recordSize;
        double seconds; // of virtual time to run
        std::string reason;
    } cases[] = {
        {"titles/huge", scripted.Url("/huge"), 1000, 1, "is more than the limit of 1049576 bytes."},
        {"titles/trickle", scripted.Url("/trickle"), 1000, 31,
         "the transfer was too slow (fewer than 1024 bytes in 30 seconds)"},
        {"titles/outside", "file://" + work.File("elsewhere.bundle"), 1000, 1,
         "a file address outside the cloud's storage"},
        {"titles/escape", "file://" + cloud.File("storage/local/../../") + work.File("elsewhere.bundle").substr(1),
         1000, 1, "a file address outside the cloud's storage"},
    };
    // The "escape" address starts inside the storage folder and leaves it through "..", so
    // comparing the beginning of the text would let it pass; the path has to be resolved first.
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(Ref(c.key, c.address, c.recordSize)));
        auto task = h->LoadOrDownloadAsync(false);
        // At 60 frames a second this allows 70 frames for a case of one second and 1870 for the
        // trickle. The loop ends earlier once the task is done.
        for (int frame = 0; frame < c.seconds * 60 + 10 && !task.IsDone(); ++frame) {
            host::WebRequest::WaitForActivity(frame < 120 ? 2 : 0); // then the virtual clock alone
            rt->Step();
        }
        ASSERT_TRUE(task.IsDone());
        // The refusal reaches the caller as null, and the log holds the reason.
        EXPECT_EQ(task.Result(), nullptr);
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.reason)) << log.Dump();
        EXPECT_TRUE(CacheFiles().empty());
    }
    // Loaded after all the failures, and through a file address that does lie inside the storage.
    // This shows that such addresses are not refused as a kind and that nothing of the earlier
    // cases remains.
    auto inside = FirebaseAssetBundleCache::GetAssetBundleHandler(
        Title(Ref("titles/inside", "file://" + cloud.File("storage/local/titles/lantern.bundle"), 1000)));
    auto loaded = inside->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(loaded));
    EXPECT_NE(loaded.Result(), nullptr) << log.Dump();
}

// A folder, or a link, where a cached version's file belongs is cleared and the version downloaded again;
// the folder of a longer bundle name with versions of its own is left alone.
TEST_F(BundleHandlerTest, AnEntryThatIsNoFileInPlaceOfACachedVersionIsDownloadedAgain) {
    scripted.Serve("/lantern", {200, bundle});
    // The true length this time, though any number would do as long as the version path below is
    // built from the same reference.
    auto r = Ref("titles/lantern", scripted.Url("/lantern"), static_cast<int64_t>(bundle.size()));
    const std::string version = appData.File("bundle-cache/titles/lantern/" + r.Hash().ToString());
    for (const char* kind : {"folder", "link"}) {
        SCOPED_TRACE(kind);
        // Handlers are remembered between rounds. Without the reset the second round would get the
        // handler of the first, with its bundle already loaded, and would not look at the disk.
        FirebaseAssetBundleCache::Reset();
        host::AssetBundle::UnloadAllAssetBundles(true);
        rt->Writer().WaitAll(); // a check record may still be on its way into the folder
        fs::remove_all(appData.File("bundle-cache"));
        // Only the parent is made, so the version's own path stays free for the folder or link.
        fs::create_directories(fs::path(version).parent_path());
        // The folder has content, so clearing it takes a recursive removal, but the content is not
        // named like a version.
        if (std::string(kind) == "folder")
            fs::create_directories(version + "/deeper");
        else
            fs::create_symlink(work.File("b"), version);
        auto h = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r));
        // The link leads to a perfectly good bundle and still does not count: the entry itself
        // must be a regular file.
        EXPECT_FALSE(h->ExistsInCache());
        auto task = h->LoadOrDownloadAsync(false);
        ASSERT_TRUE(Finish(task));
        EXPECT_NE(task.Result(), nullptr) << log.Dump();
        // symlink_status looks at the entry without following it. Asking with the plain path would
        // also be true for a link that was left in place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(version)));
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "it was cleared and the version is downloaded again"));
        EXPECT_TRUE(fs::exists(work.File("b"))) << "a link is removed, never what it points to";
    }

    // The folder of the bundle "titles/lantern/<hash>", holding a version of its own.
    FirebaseAssetBundleCache::Reset();
    host::AssetBundle::UnloadAllAssetBundles(true);
    rt->Writer().WaitAll(); // a check record may still be on its way into the folder
    fs::remove_all(appData.File("bundle-cache"));
    // Bundle names may contain slashes, so the versions of a bundle named "titles/lantern/<hash>"
    // lie in a folder at exactly the path where this version's file belongs. The file inside,
    // named by a hash, is what sets this folder apart from the one in the loop above.
    const std::string other = version + "/" + host::Hash128::Of("other").ToString();
    work.Write("other", "a version of another bundle");
    fs::create_directories(version);
    fs::copy_file(work.File("other"), other);
    log.Clear();
    auto task = FirebaseAssetBundleCache::GetAssetBundleHandler(Title(r))->LoadOrDownloadAsync(false);
    ASSERT_TRUE(Finish(task));
    // The load gives up instead of clearing the path, since that would delete another bundle's
    // cached version.
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "found the folder of another bundle's versions")) << log.Dump();
    EXPECT_TRUE(fs::is_regular_file(other));
}

} // namespace
