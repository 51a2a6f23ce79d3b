// The bundle cache: versions by name and hash in the app data folder, downloads that enter it only whole
// and only when they load, cached versions read without the network, and names that are refused.
#include <gtest/gtest.h>

#include "BundleTestSupport.hpp"
#include "bundles/BundleCache.hpp"
#include "bundles/BundlePacker.hpp"
#include "bundles/DownloadHandlerAssetBundle.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "web/Network.hpp"

namespace {

namespace fs = std::filesystem;
using host::BundleCache;
using host::CachedAssetBundle;
using host::DownloadHandlerAssetBundle;
using host::Hash128;

// Shares one packed bundle, one scripted server and one running runtime with each test. GoogleTest
// builds a new fixture per test, so the cache starts empty each time.
class BundleCacheTest : public ::testing::Test {
protected:
    // The runtime is built before this body runs, because packing and reading the bundle happen
    // only after the initializer list. The packed bytes are kept in memory so that tests can serve
    // them whole, cut or shortened.
    BundleCacheTest() : rt(Options()) {
        bundletest::WriteTitle(dir, "lantern-walk");
        host::BundlePacker::Pack(dir.File("lantern-walk"), dir.File("lantern.bundle"));
        bundle = *host::files::ReadAll(dir.File("lantern.bundle"));
    }
    // Called while `rt` is still being constructed, so it may only use members declared above
    // `rt`. It reads `appData` and nothing else.
    host::RuntimeOptions Options() {
        host::RuntimeOptions o;
        o.appDataFolder = appData.Path();
        return o;
    }
    // Runs the request to its end.
    std::shared_ptr<host::WebRequest> Fetch(const std::string& url, const CachedAssetBundle& id) {
        auto request = DownloadHandlerAssetBundle::GetAssetBundle(url, id);
        request->SendWebRequest();
        // An EXPECT rather than an ASSERT, because an ASSERT cannot be used in a function that
        // returns a value. A request that never finishes is still returned, and the caller's own
        // checks then run on it.
        EXPECT_TRUE(webtest::PumpUntil(rt, [&] { return request->IsDone(); }));
        return request;
    }
    static std::shared_ptr<host::AssetBundle> BundleOf(const host::WebRequest& r) {
        return r.GetDownloadHandler<DownloadHandlerAssetBundle>()->assetBundle();
    }
    // Every file under the app data folder but the preferences and the records of versions' checks (with their
    // temporary files while they are written), relative to it.
    std::vector<std::string> AppDataFiles() const {
        std::vector<std::string> files;
        // The suffix is searched for anywhere in the file name, so a temporary file that adds more
        // after it is left out too. Other leftovers, such as an unfinished download, stay in the
        // list and make a comparison fail.
        for (auto& e : fs::recursive_directory_iterator(appData.Path()))
            if (e.is_regular_file() && e.path().filename() != "prefs.json" &&
                e.path().filename().string().find(BundleCache::CheckRecordSuffix) == std::string::npos)
                files.push_back(fs::relative(e.path(), appData.Path()).string());
        // Directory iteration has no fixed order, so the list is sorted to make two calls
        // comparable.
        std::sort(files.begin(), files.end());
        return files;
    }
    // The same text gives the same hash, so a test can name a version by a word. The hash is not
    // taken from the bundle's bytes.
    static Hash128 H(const char* text) { return Hash128::Of(text); }

    // The order of these members matters: `appData` must exist before `rt`, whose options hold its
    // path. Destruction runs the other way, so the runtime is gone before the folders are removed
    // and the log capture ends.
    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    cloudtest::CloudTestFolder dir;
    webtest::ScriptedServer server;
    host::Runtime rt;
    std::string bundle;
};

TEST_F(BundleCacheTest, ADownloadEntersTheCacheAndLoadsAndACachedVersionIsReadWithoutTheNetwork) {
    server.Serve("/b/1", {200, bundle});
    CachedAssetBundle v1{"titles/lantern-android", H("one")};
    EXPECT_FALSE(BundleCache::IsVersionCached(v1));
    auto request = Fetch(server.Url("/b/1"), v1);
    ASSERT_EQ(request->GetResult(), host::WebRequest::Result::Success) << request->Error();
    ASSERT_NE(BundleOf(*request), nullptr);
    // The bundle keeps the name it was packed with, "lantern-walk", although it is cached under
    // "titles/lantern-android".
    EXPECT_EQ(BundleOf(*request)->Name(), "lantern-walk");
    EXPECT_TRUE(BundleCache::IsVersionCached(v1));
    EXPECT_EQ(BundleCache::VersionPath(v1), appData.File("bundle-cache/titles/lantern-android/" + v1.hash.ToString()));
    EXPECT_EQ(BundleCache::GetCachedVersions(v1.name), std::vector<Hash128>{v1.hash});
    BundleOf(*request)->Unload(true);
    // The record of its check lies beside it, and is no version.
    rt.Writer().WaitAll();
    // The wait above lets queued writes finish first, since the record need not be on disk when
    // the request is done.
    const std::string record = BundleCache::VersionPath(v1) + BundleCache::CheckRecordSuffix;
    EXPECT_EQ(BundleCache::CheckRecordPath(BundleCache::VersionPath(v1)), record);
    EXPECT_TRUE(fs::is_regular_file(record));
    EXPECT_EQ(BundleCache::GetCachedVersions(v1.name), std::vector<Hash128>{v1.hash});
    EXPECT_EQ(BundleCache::CheckRecordPath(dir.File("lantern.bundle")), "");

    // Cached: read from the cache with the network off, and the server is not asked again.
    host::Network::SetReachable(false);
    // Counted just before the second fetch, so an equal count afterwards shows that the request
    // never reached the server.
    size_t served = server.RequestCount();
    auto again = Fetch(server.Url("/b/1"), v1);
    ASSERT_EQ(again->GetResult(), host::WebRequest::Result::Success) << again->Error();
    ASSERT_NE(BundleOf(*again), nullptr);
    EXPECT_EQ(server.RequestCount(), served);
    // A version that is not cached needs the network.
    auto offline = Fetch(server.Url("/b/1"), {v1.name, H("two")});
    EXPECT_EQ(offline->GetResult(), host::WebRequest::Result::ConnectionError);
    // The failed offline fetch of "two" has left no file behind, so version "one" is still the
    // only entry.
    EXPECT_EQ(AppDataFiles(), std::vector<std::string>{"bundle-cache/titles/lantern-android/" + v1.hash.ToString()});
    // A record that is not one (hostile or torn) only means a full check; clearing the version clears it.
    BundleOf(*again)->Unload(true);
    // The text breaks off inside an array, so it cannot be parsed. The network is still off, so
    // the next fetch can succeed only from the cached file.
    host::files::WriteAtomically(record, "{\"size\": [");
    auto checkedAgain = Fetch(server.Url("/b/1"), v1);
    ASSERT_NE(BundleOf(*checkedAgain), nullptr) << checkedAgain->Error();
    BundleOf(*checkedAgain)->Unload(true);
    // A record write still in the queue could put the file back after the version is cleared, so
    // the queue is emptied first.
    rt.Writer().WaitAll();
    EXPECT_TRUE(BundleCache::ClearCachedVersion(v1.name, v1.hash));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(BundleCacheTest, AFailedCutOrRefusedDownloadLeavesTheCacheAsItWas) {
    server.Serve("/good", {200, bundle});
    CachedAssetBundle good{"titles/t", H("good")};
    auto first = Fetch(server.Url("/good"), good);
    ASSERT_NE(BundleOf(*first), nullptr);
    BundleOf(*first)->Unload(true);
    // Taken with one good version in place, so each later comparison catches a lost version as
    // well as an added file.
    const std::vector<std::string> before = AppDataFiles();

    server.Serve("/cut", {200, bundle, 0, bundle.size() / 2});
    server.Serve("/error", {500, bundle});
    server.Serve("/garbage", {200, "this is no zip archive"});
    // The response itself is complete, but the archive is 30 bytes short. A zip ends with a record
    // of at least 22 bytes that leads to its directory, so the failure shows up on loading, not in
    // the transfer.
    server.Serve("/damaged", {200, bundle.substr(0, bundle.size() - 30)});
    // `error` is a fragment that the message has to contain, not the whole message.
    struct Case {
        const char* name;
        std::string path;
        std::string bundleName;
        host::WebRequest::Result result;
        std::string error;
    } cases[] = {
        {"a cut transfer", "/cut", "titles/t", host::WebRequest::Result::ConnectionError, ""},
        {"an error status", "/error", "titles/t", host::WebRequest::Result::ProtocolError, "500"},
        {"not found", "/missing", "titles/t", host::WebRequest::Result::ProtocolError, "404"},
        {"not a bundle", "/garbage", "titles/t", host::WebRequest::Result::DataProcessingError,
         "is not a valid zip archive"},
        {"a damaged bundle", "/damaged", "titles/t", host::WebRequest::Result::DataProcessingError, "Bundle '"},
        {"a name that leaves the cache", "/good", "../../outside", host::WebRequest::Result::DataProcessingError,
         "is not a relative path of named folders"},
        {"an absolute name", "/good", "/tmp/outside", host::WebRequest::Result::DataProcessingError,
         "is not a relative path of named folders"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case hashes its own name, so none asks for the version "good" that is already
        // cached. With that hash, "titles/t" would be read from the cache and the server's answer
        // would not matter.
        CachedAssetBundle id{c.bundleName, H(c.name)};
        auto r = Fetch(server.Url(c.path), id);
        EXPECT_EQ(r->GetResult(), c.result) << r->Error();
        EXPECT_NE(r->Error().find(c.error), std::string::npos) << r->Error();
        EXPECT_EQ(BundleOf(*r), nullptr);
        EXPECT_FALSE(BundleCache::IsVersionCached(id));
        EXPECT_EQ(AppDataFiles(), before);
    }
    // The first bundle was unloaded above, so an entry here would be one that a failed request had
    // left loaded.
    EXPECT_TRUE(host::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleCacheTest, VersionsAreClearedOneOthersOrAllAndRefusedNamesTouchNothing) {
    // The versions are planted by hand with contents that are no bundles: listing and clearing go
    // by folder and file name.
    const std::string name = "banners/top";
    for (const char* v : {"a", "b", "c"})
        appData.Write("bundle-cache/banners/top/" + H(v).ToString(), "v");
    appData.Write("bundle-cache/banners/top/" + H("d").ToString() + ".part-x", "unfinished");
    appData.Write("bundle-cache/banners/top/longer/" + H("e").ToString(), "another name's version");
    appData.Write("bundle-cache/banners/" + H("f").ToString(), "the version of the name 'banners'");
    appData.Write("secret/" + H("g").ToString(), "outside the cache");
    // Versions are listed in ascending hash order, which need not follow the letters they were
    // made from.
    std::vector<Hash128> all{H("a"), H("b"), H("c")};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(BundleCache::GetCachedVersions(name), all);

    EXPECT_TRUE(BundleCache::ClearCachedVersion(name, H("a")));
    EXPECT_FALSE(BundleCache::IsVersionCached({name, H("a")}));
    // "a" is already gone, so this removes "c" and keeps "b".
    EXPECT_TRUE(BundleCache::ClearOtherCachedVersions(name, H("b")));
    EXPECT_EQ(BundleCache::GetCachedVersions(name), std::vector<Hash128>{H("b")});
    EXPECT_EQ(BundleCache::GetCachedVersions("banners/top/longer"), std::vector<Hash128>{H("e")});
    EXPECT_TRUE(BundleCache::ClearAllCachedVersions(name));
    EXPECT_TRUE(BundleCache::GetCachedVersions(name).empty());
    EXPECT_EQ(BundleCache::GetCachedVersions("banners"), std::vector<Hash128>{H("f")});

    // The first two names both lead from "bundle-cache" to the "secret" folder, where the file for
    // "g" really exists. A refusal therefore cannot be mistaken for a version that was not found.
    for (const char* refused : {"../secret", "banners/../../secret", "/secret", "", "a\\b", "banners//top"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(BundleCache::ClearAllCachedVersions(refused));
        EXPECT_FALSE(BundleCache::ClearCachedVersion(refused, H("g")));
        EXPECT_FALSE(BundleCache::IsVersionCached({refused, H("g")}));
        EXPECT_TRUE(BundleCache::GetCachedVersions(refused).empty());
        EXPECT_EQ(BundleCache::VersionPath({refused, H("g")}), "");
    }
    EXPECT_TRUE(fs::exists(appData.File("secret/" + H("g").ToString())));
    // The switch stays on until it is set back, which the real clear further down depends on.
    BundleCache::SetClearCacheFails(true);
    EXPECT_FALSE(BundleCache::ClearCache()) << "a clear made to fail says so";
    // This also shows that clearing all versions of "banners/top" did not reach into the longer
    // name below it.
    EXPECT_EQ(BundleCache::GetCachedVersions(name + "/longer"), std::vector<Hash128>{H("e")}) << "and removes nothing";
    BundleCache::SetClearCacheFails(false);
    EXPECT_TRUE(BundleCache::ClearCache());
    EXPECT_FALSE(fs::exists(appData.File("bundle-cache")));
    EXPECT_TRUE(fs::exists(appData.File("secret/" + H("g").ToString())));
}

} // namespace
