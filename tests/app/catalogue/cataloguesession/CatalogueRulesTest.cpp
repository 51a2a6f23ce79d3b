// What the loader keeps: exclusions, old bundles, bundles for this platform, rows, banners, flags and the
// development environment's redirected collections.
#include <gtest/gtest.h>

#include "SessionFixture.hpp"

namespace {

using namespace sessiontest;

// Builds one platform's bundle record. The key also goes into the storage path, and the date is
// wrapped in a $timestamp object instead of being a plain string. Keys such as mg-ios and
// mg-android let a test tell from the loaded record which platform's entry was picked.
Json BundleEntry(const std::string& key, const std::string& timestamp) {
    return {{"key", key},
            {"path", "gs://orlind-samples/titles/x/assets/" + key + "/1"},
            {"sizeBytes", 0},
            {"timestamp", {{"$timestamp", timestamp}}}};
}

class CatalogueRules : public SessionTest {
protected:
    // The platform argument maps platform names to BundleEntry records. A name left out means the
    // title has no bundle for that platform.
    void WriteBundle(const std::string& titleId, const Json& platform) {
        folder.WriteDocument("environments/prod/assetbundles/" + titleId,
                             {{"type", "assetbundleSingle"}, {"platform", platform}});
    }
    // Takes effect only with the next Load, because the user document that grants the rights is
    // read there. The switch alone is not enough, so both steps are needed.
    void EnterDeveloperMode() {
        SignIn(true, true);
        Session::SetIsDevModeEnabled(true);
    }
    // Ids of the titles of the catalogue and of every row.
    std::vector<std::string> TitlesEverywhere() {
        // Row entries get the row's id in front, as in "bedtime:moon-garden", while catalogue
        // entries stay bare, so a match on the end of the string finds a title in both places.
        // Call it after a successful load, since the row list is dereferenced.
        std::vector<std::string> ids = Ids(Session::TitleMetaData());
        for (auto& category : *Session::Categories())
            for (auto& title : category->RuntimeTitles)
                ids.push_back(category->Id + ":" + title->Id);
        return ids;
    }
};

TEST_F(CatalogueRules, TheExclusionListHidesTitlesOutsideDeveloperMode) {
    struct Case {
        const char* name;
        Json list; // null: the server has no key
        bool developer;
        bool moonGardenShown;
    } cases[] = {
        {"no key on the server", nullptr, false, true},
        {"an empty list", Json::array(), false, true},
        {"listed", Json{"moon-garden", "not-a-title"}, false, false},
        {"listed, in developer mode", Json{"moon-garden"}, true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the session and the sign-in of the previous
        // case have to be cleared here.
        Session::Reset();
        backend->SignOut();
        // Without this step the load could still use the list of the previous case.
        rt.Step(31 * 60); // past the configuration's cache time
        // A null list writes an empty object, so the key is absent, which is a different case from
        // a key that holds an empty array.
        folder.WriteRemoteConfig(c.list.is_null() ? Json::object() : Json{{"TitleExclusionList", c.list}});
        if (c.developer)
            EnterDeveloperMode();
        host::LogCapture log;
        Load();
        ASSERT_TRUE(Session::FirebaseDataLoaded()) << log.Dump();
        auto everywhere = TitlesEverywhere();
        size_t shown = std::count_if(everywhere.begin(), everywhere.end(),
                                     [](const std::string& id) { return id.ends_with("moon-garden"); });
        if (c.moonGardenShown) {
            // One hit comes from the catalogue and at least one from a row. In the developer case
            // the rows are those of the development environment, so its "in-review" row has to
            // list the title too.
            EXPECT_GE(shown, 2u) << "in the catalogue and in a row";
            EXPECT_FALSE(log.Contains("Title excluded"));
        } else {
            EXPECT_EQ(shown, 0u);
            EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Title excluded by the remote configuration: moon-garden"));
            // The message follows the configured list, not the titles found: an id that matches
            // nothing is reported as well.
            EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Title excluded by the remote configuration: not-a-title"));
            // The samples hold five titles; only moon-garden goes, and the unknown id takes
            // nothing else with it.
            EXPECT_EQ(Session::TitleMetaData()->size(), 4u);
        }
    }
}

// The age rule reads the android entry's date even on ios, so a recent ios bundle does not save a
// title whose android one is too old. The limit is inclusive: 2023-10-31T23:59:59 hides the title,
// 2023-11-01T00:00:00 shows it.
TEST_F(CatalogueRules, BundlesWithoutAnAndroidEntryOrMadeBeforeNovember2023HideTheirTitleOnEveryPlatform) {
    struct Case {
        const char* platform;
        Json bundle;
        bool shown;
    } cases[] = {
        {"android", {{"ios", BundleEntry("mg-ios", "2024-02-01T10:00:00Z")}}, false},
        {"ios", {{"ios", BundleEntry("mg-ios", "2024-02-01T10:00:00Z")}}, false},
        {"android", {{"android", BundleEntry("mg-android", "2023-10-31T23:59:00Z")}}, false},
        {"android", {{"android", BundleEntry("mg-android", "2023-11-01T00:00:00Z")}}, true},
        {"ios",
         {{"android", BundleEntry("mg-android", "2023-10-31T23:59:59")},
          {"ios", BundleEntry("mg-ios", "2024-02-01T10:00:00Z")}},
         false},
        {"ios",
         {{"android", BundleEntry("mg-android", "2023-11-01T00:00:00")},
          {"ios", BundleEntry("mg-ios", "2024-02-01T10:00:00Z")}},
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.bundle.dump());
        Session::Reset();
        host::Device::SetPlatformName(c.platform);
        WriteBundle("moon-garden", c.bundle);
        Load();
        auto title = Session::GetById(Session::TitleMetaData(), "moon-garden");
        ASSERT_EQ(title != nullptr, c.shown);
        EXPECT_EQ(Session::TitleContentMetaData()->count("moon-garden"), 1u) << "the bundle metadata is kept";
        if (title) {
            // The android entry only decides whether the title is shown; the record attached is
            // the device's own, so on ios the key is "mg-ios" although both entries exist.
            EXPECT_EQ(title->RuntimeContentMetaData->Key, std::string("mg-") + c.platform);
        }
        // The bedtime row holds one other title, so hiding moon-garden takes the row from two to
        // one.
        EXPECT_EQ(Ids(Category("bedtime")->RuntimeTitles).size(), c.shown ? 2u : 1u);
    }
}

TEST_F(CatalogueRules, ATitleThatCannotBePlayedHereIsDroppedFromTheCatalogueAndEveryRow) {
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"no bundle for this platform",
         [&] {
             // The date passes the age rule, so the missing ios entry is the only reason left to
             // drop the title.
             WriteBundle("moon-garden", {{"android", BundleEntry("mg-android", "2024-01-01T00:00:00Z")}});
         }},
        {"no bundle metadata at all",
         [&] { std::filesystem::remove(folder.File("documents/environments/prod/assetbundles/moon-garden.json")); }},
        {"no translation",
         [&] {
             // Edits the sample document instead of writing a new one, so every other field stays
             // valid and the missing translations alone cause the drop.
             Json title =
                 Json::parse(std::ifstream(folder.File("documents/environments/prod/titles/moon-garden.json")));
             title.erase("translations");
             folder.WriteDocument("environments/prod/titles/moon-garden", title);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session::Reset();
        // Has to come before the change: it brings back the bundle document and the translations
        // that earlier cases replaced or removed.
        RestoreSamples();
        host::Device::SetPlatformName("ios");
        c.change();
        Load();
        EXPECT_TRUE(Session::FirebaseDataLoaded());
        EXPECT_EQ(Ids(Session::TitleMetaData()),
                  (std::vector<std::string>{"content-app-introduction", "lantern-walk", "red-boots-in-the-rain",
                                            "the-little-lighthouse"}));
        EXPECT_EQ(Ids(Category("featured")->RuntimeTitles),
                  (std::vector<std::string>{"the-little-lighthouse", "red-boots-in-the-rain"}));
        // A title beside the dropped one still gets its own ios bundle.
        EXPECT_EQ(Session::GetById(Session::TitleMetaData(), "red-boots-in-the-rain")->RuntimeContentMetaData->Key,
                  "red-boots-in-the-rain-bundle-ios");
    }
}

TEST_F(CatalogueRules, RowsResolveTheirIdsInOrderAndTheUsersRowsComeLast) {
    // Four ids give three titles: the unknown one is skipped without leaving a gap, and the
    // repeated one is kept.
    folder.WriteDocument(
        "environments/prod/categories/mixed",
        {{"sortIndex", 5}, {"titlesById", {"moon-garden", "no-such-title", "moon-garden", "red-boots-in-the-rain"}}});
    folder.WriteDocument("environments/prod/categories/empty", {{"sortIndex", 6}, {"titlesById", {"gone"}}});
    const std::string uid = SignIn(false, std::nullopt);
    // Written after SignIn because the path needs the uid, and by hand because SignIn can only
    // write the isDev field.
    folder.WriteDocument(
        "firebase-users/" + uid,
        {{"isDev", false},
         {"personalCategories", {{{"id", "my-row"}, {"sortIndex", 9}, {"titlesById", {"the-little-lighthouse"}}}}}});
    Load();
    auto categories = Session::Categories();
    // Three sample rows, the two written above and the user's one.
    ASSERT_EQ(categories->size(), 6u);
    EXPECT_EQ(categories->back()->RuntimeId(), "my-row") << "the user's rows after the environment's";
    EXPECT_EQ(Ids(categories->back()->RuntimeTitles), std::vector<std::string>{"the-little-lighthouse"});

    auto mixed = Category("mixed");
    ASSERT_EQ(mixed->RuntimeTitles.size(), 3u);
    auto moon = Session::GetById(Session::TitleMetaData(), "moon-garden");
    // Compares pointers: a row shares the catalogue's record and does not hold a copy.
    EXPECT_EQ(mixed->RuntimeTitles[0], moon);
    EXPECT_EQ(mixed->RuntimeTitles[1], moon) << "an id listed twice gives the one title twice";
    EXPECT_EQ(mixed->RuntimeTitles[2]->Id, "red-boots-in-the-rain");
    EXPECT_TRUE(Category("empty")->RuntimeTitles.empty()) << "a row without titles keeps its place";
}

TEST_F(CatalogueRules, BannersAndFlagsAreTheEnvironmentsAndResolveByTheConfiguredIds) {
    folder.WriteDocument("environments/prod/topbanners/summer",
                         {{"platform", {{"android", BundleEntry("summer-android", "2024-05-01T00:00:00Z")}}}});
    // "retired" has no document, so these three ids resolve to two banners, in the configured
    // order.
    folder.WriteRemoteConfig({{"ActiveTopBanners", {"summer", "retired", "topbanner-default"}}});
    Load();
    EXPECT_EQ(Ids(Session::TopBanners()), (std::vector<std::string>{"summer", "topbanner-default"}));
    auto active = Session::ResolveFromIdList(Session::TopBanners(), Session::RemoteConfig()->ActiveTopBanners);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0], Session::TopBanners()->at(0));
    EXPECT_EQ(active[1]->Id, "topbanner-default");
    std::shared_ptr<const Orlind::App::Backend::FlagData> flag;
    ASSERT_TRUE(Session::TryGetById(Session::Flags(), "se", flag));
    EXPECT_EQ(flag->DataReference->Key, "flag-se");
}

// The development environment reads titles, bundles, banners and flags of production through its
// redirections, and its own rows; only a developer gets it.
TEST_F(CatalogueRules, TheDevelopmentEnvironmentIsLoadedForADeveloperOnly) {
    struct Case {
        const char* name;
        bool developer;
        std::optional<bool> isDev;
        const char* env;
    } cases[] = {
        {"developer", true, true, "dev"},
        {"signed in, document without rights", false, false, "prod"},
        {"signed in, no document", false, std::nullopt, "prod"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session::Reset();
        backend->SignOut();
        SignIn(c.developer, c.isDev);
        // The switch is on in all the cases, so the outcome depends on the account's rights alone.
        Session::SetIsDevModeEnabled(true);
        // Cleared after signing in, so that the counts below cover this load only.
        backend->ClearReadCounts();
        Load();
        ASSERT_TRUE(Session::FirebaseDataLoaded());
        EXPECT_EQ(Session::Env(), c.env);
        EXPECT_EQ(Session::WantedEnv(), c.env);
        EXPECT_EQ(TitlesReads(), 1) << "titles always come from production's collection";
        EXPECT_EQ(backend->ReadCount("environments/prod/categories"), std::string(c.env) == "prod" ? 1 : 0);
        EXPECT_EQ(backend->ReadCount("environments/dev/categories"), std::string(c.env) == "dev" ? 1 : 0);
        // RuntimeEnv names the session's environment, not the collection read: a developer's
        // titles come from environments/prod/titles and still carry "dev".
        EXPECT_EQ(Session::TitleMetaData()->front()->RuntimeEnv, c.env);
        if (std::string(c.env) == "dev") {
            EXPECT_EQ(Ids(Session::Categories()), std::vector<std::string>{"in-review"});
        }
    }
}

} // namespace
