// The content file cache against loopback servers on the virtual clock: versions by key and hash,
// failed transfers, single flight, offline, and keys that are refused.
#include "CacheFixture.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "files/Files.hpp"

namespace {

using namespace cachetest;

using FileCacheTest = CacheFixture;

// The two references share a key but differ in address and size, so they hash to different file
// names in one folder. That lets the old version answer lookups until the new file is whole, after
// which the folder must hold the new file alone.
TEST_F(FileCacheTest, ANewVersionReplacesTheOldOnlyOnceItIsComplete) {
    Store("pics/cover.png", "version one");
    auto v1 = Reference("covers/one", Http("pics/cover.png"), 11);
    // Before the first download the lookups answer with an empty string and an empty list, so
    // callers need no separate check that the key's folder exists.
    EXPECT_EQ(FirebaseFileCache::BestExistingVersionLocation(v1), "");
    EXPECT_TRUE(FirebaseFileCache::GetAllCachedVersions(v1).empty());
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(v1)));
    EXPECT_TRUE(log.Contains("FirebaseFileCache initalized on mainthread"));
    EXPECT_TRUE(log.Contains("Downloading covers/one => " + FirebaseFileCache::ExactLocalCacheLocation(v1) + " from " +
                             Http("pics/cover.png")));
    EXPECT_TRUE(log.Contains("Finished covers/one => "));
    EXPECT_EQ(host::files::ReadAll(FirebaseFileCache::ExactLocalCacheLocation(v1)), "version one");
    EXPECT_EQ(FirebaseFileCache::GetCacheFolder(v1), appData.File("content-cache/covers/one"));

    // Cached: no second transfer.
    size_t requests = ServedRequests();
    // A cached version finishes the task just as a transfer does, so the servers' request count is
    // what tells the two apart.
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(v1)));
    EXPECT_EQ(ServedRequests(), requests);

    // A new hash for the key (the "gs" address of the same file): a second file, then the old one goes.
    Store("pics/cover.png", "version two!");
    // Storing new content on the server changes nothing in the cache by itself. It is the changed
    // reference that yields a new hash and so makes the exact version missing.
    auto v2 = Reference("covers/one", "gs://local/pics/cover.png", 12);
    EXPECT_FALSE(FirebaseFileCache::ExactVersionExistsInCache(v2));
    EXPECT_EQ(FirebaseFileCache::BestExistingVersionLocation(v2), FirebaseFileCache::ExactLocalCacheLocation(v1));
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(v2)));
    // The list must equal this one path: it proves both that the second version arrived and that
    // the first was removed.
    EXPECT_EQ(FirebaseFileCache::GetAllCachedVersions(v2),
              std::vector<std::string>{FirebaseFileCache::ExactLocalCacheLocation(v2)});
    EXPECT_EQ(host::files::ReadAll(FirebaseFileCache::BestExistingVersionLocation(v2)), "version two!");
    EXPECT_EQ(FirebaseFileCache::BestExistingVersionLocalCacheUri(v2).Scheme(), "file");
}

TEST_F(FileCacheTest, StoredNamesWithSpacesOrLettersBeyondAsciiDownload) {
    Store("pics/cover one.png", "a cover with a space");
    Store("pics/\xc3\xb6rn.png", "an eagle");
    // The first two addresses name the same stored file, once with a plain space and once
    // percent-encoded. Each case has its own key, so none can pass on a file that an earlier case
    // cached. In the third, the two escaped bytes are the UTF-8 form of one letter; the "r" after
    // them is no hex digit and so ends the escape.
    struct Case {
        const char* key;
        std::string address;
        const char* content;
    } cases[] = {
        {"covers/gs-space", "gs://local/pics/cover one.png", "a cover with a space"},
        {"covers/gs-escaped", "gs://local/pics/cover%20one.png", "a cover with a space"},
        {"covers/gs-letter", "gs://local/pics/\xc3\xb6rn.png", "an eagle"},
        {"covers/http-space", Http("pics/cover one.png"), "a cover with a space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto r = Reference(c.key, c.address);
        auto task = FirebaseFileCache::DownloadToCacheAsync(r);
        ASSERT_TRUE(Finish(task));
        // An address that cannot be parsed faults the task, while a failed transfer ends it
        // without a fault. This check catches the first, and reading the file below catches the
        // second.
        EXPECT_FALSE(task.IsFaulted()) << task.ErrorMessage();
        EXPECT_EQ(host::files::ReadAll(FirebaseFileCache::ExactLocalCacheLocation(r)), c.content) << log.Dump();
    }
}

TEST_F(FileCacheTest, AFailedTransferLeavesTheCacheAsItWas) {
    Store("pics/flag.png", "good");
    auto good = Reference("flags/dk", Http("pics/flag.png"), 4);
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(good)));
    const std::string goodFile = FirebaseFileCache::ExactLocalCacheLocation(good);

    // The body is 50000 bytes long but the connection ends after 20000, so the cache has received
    // data that it must throw away.
    scripted.Serve("/cut.png", {200, std::string(50000, 'c'), 0, 20000});
    scripted.Serve("/error.png", {500, "Internal error page"});
    backend->HttpServer().SetStalled("/local/pics/stalled.png", true);
    struct Case {
        const char* name;
        std::string address;
        int virtualSeconds; // stepped without waiting for data
    } cases[] = {
        {"not found", Http("pics/missing.png"), 0},
        {"error status with a body", scripted.Url("/error.png"), 0},
        {"cut transfer", scripted.Url("/cut.png"), 0},
        {"time-out", Http("pics/stalled.png"), 30},
        {"unresolvable storage address", "gs://local/pics/none.png", 0},
    };
    // Raising the size gives each case a hash of its own, from size 101 to 105, against size 4 for
    // the good version. Without that, the cached file would count as the exact version and no
    // transfer would start.
    int size = 100;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto newer = Reference("flags/dk", c.address, ++size);
        auto task = FirebaseFileCache::DownloadToCacheAsync(newer);
        // The stalled case runs on the virtual clock: still pending after 29 seconds, it must give
        // up once the 30th has passed. No real half minute goes by.
        if (c.virtualSeconds > 0) {
            rt->StepSeconds(c.virtualSeconds - 1);
            EXPECT_FALSE(task.IsDone());
            rt->StepSeconds(1);
        }
        ASSERT_TRUE(Finish(task));
        EXPECT_FALSE(task.IsFaulted());
        // A transfer can fail by its result or by an exception, and the two are logged in
        // different words. Either is accepted, since the state of the cache afterwards must be the
        // same.
        EXPECT_TRUE(log.Contains("Failed flags/dk => ") || log.Contains("Threw Exception flags/dk => ")) << log.Dump();
        EXPECT_FALSE(FirebaseFileCache::ExactVersionExistsInCache(newer));
        EXPECT_EQ(FirebaseFileCache::GetAllCachedVersions(newer), std::vector<std::string>{goodFile});
        // This counts the files in the folder and not just the versions the cache lists, so a
        // partial download left under some other name would show up too.
        EXPECT_EQ(webtest::FilesIn(FirebaseFileCache::GetCacheFolder(good)).size(), 1u);
        EXPECT_EQ(host::files::ReadAll(goodFile), "good");
    }
    backend->HttpServer().SetStalled("/local/pics/stalled.png", false);
}

// The second call comes while the first still holds the key, so it waits and then finds the file
// in place. The 3000 bytes go out in three chunks of 1000, released after both calls, so the first
// transfer cannot be over before the second load begins.
TEST_F(FileCacheTest, TwoLoadsOfOneKeyShareOneTransfer) {
    scripted.Serve("/shared.png", {200, std::string(3000, 's'), 1000});
    auto r = Reference("shots/1", scripted.Url("/shared.png"));
    auto first = FirebaseFileCache::DownloadToCacheAsync(r);
    auto second = FirebaseFileCache::DownloadToCacheAsync(r);
    scripted.Release(3);
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(scripted.RequestCount(), 1u);
    size_t waits = 0;
    // The whole text is compared and counted, so the waiting load must log its wait once and not
    // again on each frame.
    for (auto& e : log.Entries())
        waits += e.text == "Waiting for download shots/1";
    EXPECT_EQ(waits, 1u);
    EXPECT_TRUE(FirebaseFileCache::ExactVersionExistsInCache(r));

    // When the first transfer fails, the waiter starts its own.
    // Sent a byte at a time: three bytes are released already, the last one waits for the test.
    scripted.Serve("/retry.png", {404, "nope", 1});
    auto again = Reference("shots/2", scripted.Url("/retry.png"));
    auto failing = FirebaseFileCache::DownloadToCacheAsync(again);
    auto waiting = FirebaseFileCache::DownloadToCacheAsync(again);
    // The failing request must have reached the server before the answer is swapped. Otherwise the
    // first load would get the good file, and the waiter would find it cached and send no request
    // of its own.
    ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return scripted.RequestCount() == 2; }));
    scripted.Serve("/retry.png", {200, "found"});
    scripted.Release(10);
    ASSERT_TRUE(Finish(failing));
    ASSERT_TRUE(Finish(waiting));
    // One request for the shared picture, one that got the 404, and one that the waiter sent for
    // itself.
    EXPECT_EQ(scripted.RequestCount(), 3u);
    EXPECT_EQ(host::files::ReadAll(FirebaseFileCache::ExactLocalCacheLocation(again)), "found");
}

// The 8000 bytes go out in chunks of 2000 and one chunk is released, so the runtime is destroyed
// with the transfer under way and three quarters of the body outstanding.
TEST_F(FileCacheTest, ADownloadCutOffByTheAppEndingLeavesNoVersion) {
    scripted.Serve("/big.png", {200, std::string(8000, 'b'), 2000});
    auto r = Reference("covers/big", scripted.Url("/big.png"));
    auto task = FirebaseFileCache::DownloadToCacheAsync(r);
    scripted.Release(1);
    ASSERT_TRUE(
        webtest::PumpUntil(*rt, [&] { return host::WebRequest::ActiveCount() == 1 && scripted.RequestCount() == 1; }));
    rt->StepFrames(5);
    // The path is built from the running app's data folder, so it is taken before the runtime
    // goes.
    std::string folder = FirebaseFileCache::GetCacheFolder(r);
    rt.reset(); // the app quits in the middle of the transfer
    EXPECT_TRUE(webtest::FilesIn(folder).empty());

    host::RuntimeOptions options;
    options.appDataFolder = appData.Path();
    // A second runtime on the same folder plays the next start of the app. The key must be free
    // again, or this download would wait for one that no longer exists.
    rt = std::make_unique<host::Runtime>(options);
    scripted.Release(10);
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(r)));
    EXPECT_EQ(host::files::ReadAll(FirebaseFileCache::ExactLocalCacheLocation(r)), std::string(8000, 'b'));
}

// Both references have the same address and differ in size alone, 3 against 4, which is enough to
// make the newer one a different version. With an older file at hand, an offline download ends
// without a request and leaves callers to use the best version.
TEST_F(FileCacheTest, OfflineTheBestCachedVersionServes) {
    Store("pics/a.png", "old");
    auto old = Reference("covers/a", Http("pics/a.png"), 3);
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(old)));
    host::Network::SetReachable(false);
    size_t requests = ServedRequests();

    auto newer = Reference("covers/a", Http("pics/a.png"), 4);
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(newer)));
    EXPECT_EQ(ServedRequests(), requests);
    EXPECT_FALSE(FirebaseFileCache::ExactVersionExistsInCache(newer));
    EXPECT_TRUE(FirebaseFileCache::AnyVersionExistsInCache(newer));
    EXPECT_EQ(FirebaseFileCache::BestExistingVersionLocation(newer), FirebaseFileCache::ExactLocalCacheLocation(old));

    // Nothing cached: the download is tried and fails, and nothing is written.
    auto nothing = Reference("covers/b", Http("pics/a.png"), 3);
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(nothing)));
    EXPECT_TRUE(log.Contains("Failed covers/b => "));
    EXPECT_FALSE(FirebaseFileCache::AnyVersionExistsInCache(nothing));
}

// A key becomes a folder path below the cache folder. Were "../bundles/title" accepted, it would
// lead to the host's own bundle folder, where the removal of old versions could delete the file
// planted there. The key "a/../../bundles/title" leads to the same place by a detour.
TEST_F(FileCacheTest, KeysThatWouldLeaveTheCacheAreRefusedAndTouchNothing) {
    Store("pics/a.png", "picture");
    // Files the host owns beside the cache, one of them named like a version file.
    std::string victim(32, 'a');
    appData.Write("prefs.json", "{}");
    appData.Write("bundles/title/" + victim, "a cached bundle");
    auto before = AppDataFiles();
    // The last key is built with an explicit length. From the bare literal the string would end at
    // the zero byte and become "a", which is an ordinary key.
    const std::vector<std::string> refused = {
        "",      "/",    "//",   ".",  "..",   "../bundles/title",    "a/../../bundles/title",
        "a/./b", "/abs", "a//b", "a/", "a\\b", std::string("a\0b", 3)};
    for (const std::string& key : refused) {
        SCOPED_TRACE("key '" + key + "'");
        log.Clear();
        auto r = Reference(key, Http("pics/a.png"));
        auto task = FirebaseFileCache::DownloadToCacheAsync(r);
        ASSERT_TRUE(Finish(task));
        // A refusal does not fault the task. Callers see it as an empty folder and an empty
        // location, and the error log gives the reason.
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, "FirebaseFileCache refused the key")) << log.Dump();
        EXPECT_EQ(FirebaseFileCache::GetCacheFolder(r), "");
        EXPECT_FALSE(FirebaseFileCache::AnyVersionExistsInCache(r));
        EXPECT_EQ(FirebaseFileCache::BestExistingVersionLocation(r), "");
    }
    EXPECT_EQ(backend->HttpServer().RequestCount(), 0u);
    // The listing holds paths and no contents, so it shows files added or removed but not files
    // overwritten. The reads at the end of the test cover that.
    EXPECT_EQ(AppDataFiles(), before);

    // Keys that name the host's own files and folders stay inside the cache.
    for (std::string key : {"prefs.json", "bundles/title"}) {
        // A dot inside a name and a slash between names are both allowed. The key "prefs.json"
        // becomes a folder of that name inside the cache, with the version file below it.
        auto r = Reference(key, Http("pics/a.png"));
        ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(r)));
        EXPECT_EQ(host::files::ReadAll(appData.File(Cached(key, r))), "picture");
    }
    EXPECT_EQ(host::files::ReadAll(appData.File("prefs.json")), "{}");
    EXPECT_EQ(host::files::ReadAll(appData.File("bundles/title/" + victim)), "a cached bundle");
}

// Each pair gives the configured seconds and the seconds expected. The 45 shows that a value above
// the built-in 30 is honoured and does not merely shorten the wait.
TEST_F(FileCacheTest, AStalledDownloadEndsAfterTheRemoteConfigurationsTimeOut) {
    // A time-out of no seconds would fail or hold every download: the built-in 30 s stand in for it.
    for (auto [configured, seconds] : {std::pair{5, 5}, std::pair{45, 45}, std::pair{0, 30}}) {
        SCOPED_TRACE(configured);
        // Restarting the fixture by hand gives each case a new runtime and back end, so the
        // configuration written next is loaded afresh.
        TearDown();
        SetUp();
        cloud.WriteRemoteConfig({{"WebTimeoutSmallResources", configured}});
        ASSERT_TRUE(Finish(Orlind::App::Session::LoadFirebaseData())); // the catalogue load reads it
        // The configuration keeps the 0 as it was written. The 30 seconds are put in its place
        // later, when a download picks its time-out.
        ASSERT_EQ(Orlind::App::Session::RemoteConfig()->WebTimeoutSmallResources, configured);
        backend->HttpServer().SetStalled("/local/pics/stalled.png", true);
        log.Clear();
        auto task = FirebaseFileCache::DownloadToCacheAsync(Reference("flags/se", Http("pics/stalled.png")));
        rt->StepSeconds(seconds - 1);
        EXPECT_FALSE(task.IsDone());
        rt->StepSeconds(1);
        ASSERT_TRUE(webtest::PumpUntil(
            *rt, [&] { return task.IsDone(); }, 3))
            << "a few frames after the time-out";
        EXPECT_TRUE(log.Contains("Failed flags/se => ")) << log.Dump();
        backend->HttpServer().SetStalled("/local/pics/stalled.png", false);
    }
}

// Both references use one key on purpose. If the failed call had left the key marked as
// downloading, the good one would log a wait and might not finish.
TEST_F(FileCacheTest, AnAddressThatIsNoUriFailsTheTaskBeforeTheKeyIsTaken) {
    auto bad = Reference("covers/bad", "not an address");
    auto task = FirebaseFileCache::DownloadToCacheAsync(bad);
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_NE(task.ErrorMessage().find("Invalid URI"), std::string::npos);
    Store("pics/a.png", "ok");
    auto good = Reference("covers/bad", Http("pics/a.png"));
    ASSERT_TRUE(Finish(FirebaseFileCache::DownloadToCacheAsync(good)));
    EXPECT_FALSE(log.Contains("Waiting for download"));
    EXPECT_TRUE(FirebaseFileCache::ExactVersionExistsInCache(good));
}

} // namespace

namespace {

// This test does without the fixture, which would set an app data folder. The task is already
// complete when the call returns, as no frame is stepped before the check.
TEST(FileCacheWithoutAppData, CachesNothingAndWritesNowhere) {
    host::LogCapture log;
    {
        host::Runtime rt;
        auto r = cachetest::Reference("covers/x", "file:///nonexistent/x.png");
        auto task = cachetest::FirebaseFileCache::DownloadToCacheAsync(r);
        EXPECT_TRUE(task.IsSucceeded());
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, "FirebaseFileCache has no app data folder"));
        EXPECT_EQ(cachetest::FirebaseFileCache::GetCacheFolder(r), "");
        EXPECT_FALSE(cachetest::FirebaseFileCache::AnyVersionExistsInCache(r));
        // The folder name is a relative path here, so this looks in the working directory, where a
        // cache joined to an empty base path would end up.
        EXPECT_FALSE(std::filesystem::exists(cachetest::FirebaseFileCache::FolderName));
    }
}

// A content file past its kind's limit (announced, or sent without a length), one that trickles, and a
// redirect loop each leave no version and log their own reason; the pictures' limit is what the picture
// decoder takes.
TEST_F(FileCacheTest, DownloadsPastTheirLimitOrTooSlowLeaveNothingAndSayWhy) {
    EXPECT_EQ(Orlind::App::Caching::DownloadLimits::PictureBytes, host::ImageLimits{}.maxEncodedBytes);
    Store("pics/big.png", std::string(3000, 'b'));
    // The last value leaves out the length, so the limit can be noticed only by counting the bytes
    // as they arrive.
    scripted.Serve("/endless.png", {200, std::string(300000, 'e'), 0, std::string::npos, {}, true});
    // No chunks are released in this test, so the body cannot complete and the time-out has to end
    // the request.
    scripted.Serve("/trickle.png", {200, std::string(100000, 't'), 10});
    scripted.Serve("/loop.png", {302, "", 0, std::string::npos, {{"Location", "/loop.png"}}});
    struct Case {
        const char* key;
        std::string address;
        double seconds; // of virtual time to run
        std::string reason;
    } cases[] = {
        {"covers/big", Http("pics/big.png"), 1, "is 3000 bytes, more than the limit of 2048."},
        {"covers/endless", scripted.Url("/endless.png"), 1, "more than the limit of 2048 bytes; it was cut"},
        // A small file ends at the small-resource time-out first.
        {"covers/trickle", scripted.Url("/trickle.png"), 31, ": Request timeout"},
        {"covers/loop", scripted.Url("/loop.png"), 1, "a redirect loop, more than 10 redirects"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        auto r = Reference(c.key, c.address);
        auto task = FirebaseFileCache::DownloadToCacheAsync(r, 2048);
        // At 60 frames to the virtual second plus ten to spare, a one-second case gets 70 frames
        // and the trickling one 1870.
        for (int frame = 0; frame < c.seconds * 60 + 10 && !task.IsDone(); ++frame) {
            // Loopback data arrives in real time, so the early frames pause for it; otherwise the
            // virtual clock could run out before the server has answered. The one-second cases
            // stay within these 120 frames, and the trickling one runs on without pauses after
            // them.
            host::WebRequest::WaitForActivity(frame < 120 ? 2 : 0); // then the virtual clock alone
            rt->Step();
        }
        ASSERT_TRUE(task.IsDone());
        EXPECT_FALSE(FirebaseFileCache::AnyVersionExistsInCache(r));
        EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Failed " + std::string(c.key) + " => ")) << log.Dump();
        // The reason is looked for in the whole log, since it need not stand in the same entry as
        // the "Failed" line.
        EXPECT_NE(log.Dump().find(c.reason), std::string::npos) << log.Dump();
    }
    // Only regular files are listed, so an empty key folder may remain, but no partial file from
    // any of the four cases.
    for (auto& file : AppDataFiles())
        EXPECT_EQ(file.find("content-cache"), std::string::npos) << file;
}

} // namespace
