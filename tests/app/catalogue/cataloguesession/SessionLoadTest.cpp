// The catalogue load: its order over the sample cloud, single flight, failures and the offline branch.
#include <gtest/gtest.h>

#include "SessionFixture.hpp"
#include "app/catalogue/offline/TitleJsonSerializer.hpp"

namespace {

using namespace sessiontest;
using Orlind::App::Favourites;
using Orlind::App::MakeList;
using Orlind::App::TitleJsonSerializer;
using Orlind::App::Backend::TitleData;

// The checks compare whole id lists, order included, so these ids stand in the order in which the
// loaded catalogue lists them, which here is alphabetical. A load that found the same five titles
// in another sequence would fail.
const std::vector<std::string> SampleTitles = {"content-app-introduction", "lantern-walk", "moon-garden",
                                               "red-boots-in-the-rain", "the-little-lighthouse"};

using SessionLoad = SessionTest;

TEST_F(SessionLoad, TheSampleCatalogueLoadsWithEveryTitleLinkedAndEveryRowResolved) {
    host::LogCapture log;
    EXPECT_FALSE(Session::FirebaseDataLoaded());
    EXPECT_EQ(Session::Env(), "") << "the start environment has no id";
    Load();
    EXPECT_EQ(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Exception), 0u) << log.Dump();
    EXPECT_TRUE(Session::FirebaseDataLoaded());
    EXPECT_EQ(Session::Env(), "prod");
    EXPECT_EQ(Session::UserData(), nullptr);
    EXPECT_EQ(Ids(Session::TitleMetaData()), SampleTitles);
    EXPECT_EQ(Ids(Session::Categories()), (std::vector<std::string>{"bedtime", "featured", "new"}));
    EXPECT_EQ(Ids(Session::TopBanners()), std::vector<std::string>{"topbanner-default"});
    EXPECT_EQ(Ids(Session::Flags()), (std::vector<std::string>{"de", "dk", "gb", "se"}));
    EXPECT_EQ(Session::TitleContentMetaData()->size(), 5u);
    EXPECT_EQ(Session::RemoteConfig()->EnabledLanguages, (std::vector<std::string>{"en", "de", "fr", "da"}));
    EXPECT_TRUE(log.Contains("Checking the cloud client's dependencies (CheckAndFixDependenciesAsync)."));

    for (auto& title : *Session::TitleMetaData()) {
        SCOPED_TRACE(title->Id);
        EXPECT_EQ(title->RuntimeEnv, "prod");
        ASSERT_TRUE(title->RuntimeContentMetaData);
        EXPECT_EQ(title->RuntimeContentMetaData->Key, title->Id + "-bundle-android");
    }
    // Rows hold the catalogue's own records, in the row's order.
    auto featured = Category("featured");
    // the-little-lighthouse comes first here but last in SampleTitles, so a row that was filled by
    // walking the catalogue instead of its own id list would fail.
    EXPECT_EQ(Ids(featured->RuntimeTitles),
              (std::vector<std::string>{"the-little-lighthouse", "red-boots-in-the-rain", "moon-garden"}));
    // Compares the pointers, not the contents: a row that held a copy with the same id would fail,
    // since changes to a catalogue record would not reach the copy.
    EXPECT_EQ(featured->RuntimeTitles[0], Session::GetById(Session::TitleMetaData(), "the-little-lighthouse"));
    EXPECT_EQ(Session::Summary(), "Catalogue: 5 titles, 3 categories, 1 top banners, 4 flags, online.");
}

// Both calls are made before the runtime advances, so the second one meets a load that is still
// running and has to join it. Finish is given the first task alone; a read count of 2 on one of
// the paths would mean that the second call had started a loader of its own.
TEST_F(SessionLoad, LoadsStartedTogetherShareOneReadAndALoadedCatalogueIsReadAgainOnlyOnRequest) {
    auto first = Session::LoadFirebaseData();
    auto second = Session::LoadFirebaseData();
    ASSERT_TRUE(cloudtest::Finish(rt, first));
    EXPECT_TRUE(second.IsDone()) << "both complete when the one load completes";
    for (const char* path :
         {"environments/prod", "environments/prod/titles", "environments/prod/categories",
          "environments/prod/assetbundles", "environments/prod/topbanners", "environments/prod/flags"})
        EXPECT_EQ(backend->ReadCount(path), 1) << path;

    backend->ClearReadCounts();
    auto loaded = Session::LoadFirebaseData();
    EXPECT_TRUE(loaded.IsSucceeded()) << "done at once";
    EXPECT_EQ(backend->TotalReadCount(), 0);

    auto oldTitles = Session::TitleMetaData();
    Session::SetReloadRequested(true);
    Load();
    EXPECT_FALSE(Session::ReloadRequested());
    EXPECT_EQ(TitlesReads(), 1);
    EXPECT_NE(Session::TitleMetaData(), oldTitles) << "a reload replaces the list as a whole";
    EXPECT_EQ(Ids(oldTitles), SampleTitles) << "a holder of the old list keeps the old catalogue";
    EXPECT_TRUE(oldTitles->at(0)->RuntimeContentMetaData);
}

TEST_F(SessionLoad, ARetryAfterAFailedLoadStartsExactlyOneNewLoader) {
    backend->FailReads("environments/prod/titles", "the server is busy");
    int retried = 0;
    // Two screens that retry as soon as their first load has ended.
    auto screen = [&]() -> host::Task<void> {
        // The coroutine uses the closure and the locals of the test by reference, so both tasks
        // must be finished before the test body ends. A failed load does not throw out of this
        // await: the lines after it run, which is why retried reaches 2.
        co_await Session::LoadFirebaseData();
        backend->ClearReadFaults();
        ++retried;
        co_await Session::LoadFirebaseData();
    };
    host::LogCapture log;
    auto a = screen();
    auto b = screen();
    ASSERT_TRUE(cloudtest::Finish(rt, a));
    ASSERT_TRUE(cloudtest::Finish(rt, b));
    EXPECT_EQ(retried, 2);
    EXPECT_EQ(TitlesReads(), 2) << "the failed read and one retry";
    // The flags are read after the titles, so the failed load never got to them and the single
    // read belongs to the retry.
    EXPECT_EQ(backend->ReadCount("environments/prod/flags"), 1);
    EXPECT_TRUE(Session::FirebaseDataLoaded());
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "Loading the catalogue failed: the server is busy"));
    EXPECT_EQ(log.Count(host::LogLevel::Exception), 1u) << "one load, one line\n" << log.Dump();
}

// Each failure ends the load where it happens: what earlier steps assigned is new, the rest is as it was.
TEST_F(SessionLoad, AFailingStepEndsTheLoadAndTheNextCallTriesAgain) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* error;
        // The booleans tell how far the load came before the fault, in the order of its steps:
        // configuration, environment, top banners, titles. With the environment document missing,
        // the environment has already been replaced when the error is raised, so environmentRead
        // is true and bannersRead is false.
        bool configRead, environmentRead, bannersRead;
    } cases[] = {
        {"remote configuration", [&] { backend->SetFetchFault(host::cloud::FetchFault::Fail); },
         "The remote configuration fetch failed.", false, false, false},
        {"missing environment", [&] { std::filesystem::remove(folder.File("documents/environments/prod.json")); },
         "The environment document environments/prod is missing or cannot be read.", true, true, false},
        {"titles query", [&] { backend->FailReads("environments/prod/titles", "titles are not available"); },
         "titles are not available", true, true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unloaded session and whole sample files, because the case
        // before it ended with a loaded catalogue and may have deleted a document.
        Session::Reset();
        RestoreSamples();
        folder.WriteRemoteConfig({{"IntroTitleId", "intro-from-server"}});
        backend->ClearReadFaults();
        backend->SetFetchFault(host::cloud::FetchFault::None);
        rt.Step(31 * 60); // past the configuration's cache time
        auto startEnvironment = Session::Environment();
        // The fault comes last, since restoring the samples and clearing the faults above would
        // undo it.
        c.fault();
        host::LogCapture log;
        Load();
        EXPECT_TRUE(log.Contains(host::LogLevel::Exception, std::string("Loading the catalogue failed: ") + c.error))
            << log.Dump();
        EXPECT_FALSE(Session::FirebaseDataLoaded());
        EXPECT_EQ(Session::RemoteConfig()->IntroTitleId == "intro-from-server", c.configRead);
        if (c.environmentRead)
            EXPECT_NE(Session::Environment(), startEnvironment);
        else
            EXPECT_EQ(Session::Environment(), startEnvironment);
        EXPECT_EQ(Session::TopBanners() != nullptr, c.bannersRead);
        EXPECT_EQ(Session::TitleMetaData(), nullptr);
        // After a load that stopped early the rows are an empty list, while titles and flags are
        // null. Code that walks the titles or flags needs a null check first.
        EXPECT_TRUE(Session::Categories()->empty());
        EXPECT_EQ(Session::Flags(), nullptr);

        RestoreSamples();
        backend->ClearReadFaults();
        backend->SetFetchFault(host::cloud::FetchFault::None);
        Load();
        EXPECT_TRUE(Session::FirebaseDataLoaded()) << "the next call loads again";
    }
}

TEST_F(SessionLoad, OfflineWithoutOfflineFilesTheCatalogueIsEmptyAndTheOnlineStateIsKept) {
    cloudtest::CloudTestFolder appData;
    host::Device::SetAppDataFolder(appData.Path());
    SignIn(false, false);
    Load();
    ASSERT_TRUE(Session::UserData());
    auto categories = Session::Categories();
    backend->ClearReadCounts();

    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    // A loaded catalogue is read again on request only, so the request is what makes this call do
    // its work.
    Session::SetReloadRequested(true);
    host::LogCapture log;
    Load();
    EXPECT_EQ(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Exception), 0u) << log.Dump();
    EXPECT_TRUE(std::filesystem::exists(Favourites::FavoritesPath())) << "the missing files are created empty";
    EXPECT_FALSE(Session::HasInternet());
    EXPECT_EQ(Session::UserData(), nullptr);
    EXPECT_EQ(Session::Categories(), categories) << "the rows are kept";
    ASSERT_TRUE(Session::TitleMetaData());
    EXPECT_TRUE(Session::TitleMetaData()->empty());
    EXPECT_FALSE(Session::FirebaseDataLoaded());
    EXPECT_TRUE(Session::ReloadRequested()) << "the reload request waits for the network";
    EXPECT_EQ(backend->TotalReadCount(), 0);
    // The title count falls to 0 with the empty offline file, while the 3 rows, 1 banner and 4
    // flags are what the online load left behind.
    EXPECT_EQ(Session::Summary(), "Catalogue: 0 titles, 3 categories, 1 top banners, 4 flags, offline.");
}

// The offline catalogue never counts as loaded, even over an environment and rows of an earlier online load.
TEST_F(SessionLoad, AnOfflineCatalogueIsValidatedAndNeverCountsAsLoaded) {
    cloudtest::CloudTestFolder appData;
    host::Device::SetAppDataFolder(appData.Path());
    Load();
    // Copies, so that changing the id does not touch the record in the session. no-bundle gets no
    // entry in the content file written below and is put first, so the filter has to drop it and
    // go on to moon-garden.
    auto playable = std::make_shared<TitleData>(*Session::GetById(Session::TitleMetaData(), "moon-garden"));
    auto noBundle = std::make_shared<TitleData>(*playable);
    noBundle->Id = "no-bundle";
    TitleJsonSerializer::Serialize({noBundle, playable}, Favourites::FavoritesPath());
    TitleJsonSerializer::Serialize({Session::TitleContentMetaData()->at("moon-garden")}, Favourites::ContentDataPath());
    int asked = 0;
    // The check counts its calls and says yes each time, since ++asked is at least 1. A title
    // missing from the result was therefore not dropped by this answer.
    Favourites::SetBundleCheck([&](const TitleData&) { return ++asked > 0; });
    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    Session::SetReloadRequested(true);
    Load();
    EXPECT_EQ(asked, 1) << "only the title with bundle metadata is asked for";
    EXPECT_EQ(Ids(Session::TitleMetaData()), std::vector<std::string>{"moon-garden"});
    EXPECT_EQ(Session::Env(), "prod");
    EXPECT_FALSE(Session::FirebaseDataLoaded());

    // Files that cannot be read leave the catalogue as it was.
    auto offlineTitles = Session::TitleMetaData();
    appData.Write("Favorites.json", "{\"Items\": [");
    host::LogCapture log;
    // No new request is made: an offline catalogue does not count as loaded, so the call goes to
    // the files again.
    Load();
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "Loading the catalogue failed: The offline catalogue file"))
        << log.Dump();
    EXPECT_EQ(Session::TitleMetaData(), offlineTitles);

    // Back online, the next call loads the whole catalogue again.
    host::Device::SetInternetReachability(host::NetworkReachability::ReachableViaCarrierDataNetwork);
    Load();
    EXPECT_TRUE(Session::FirebaseDataLoaded());
    EXPECT_EQ(Ids(Session::TitleMetaData()), SampleTitles);
}

TEST_F(SessionLoad, AResetDuringALoadStopsItsWrites) {
    auto load = Session::LoadFirebaseData();
    // Lets the load get under way before the reset. The old task is then driven to its end, so a
    // late write by it would show up in the titles or the environment id.
    rt.StepFrames(3);
    Session::Reset();
    ASSERT_TRUE(cloudtest::Finish(rt, load));
    EXPECT_EQ(Session::TitleMetaData(), nullptr);
    EXPECT_EQ(Session::Env(), "");
    Load();
    EXPECT_TRUE(Session::FirebaseDataLoaded());
}

} // namespace
