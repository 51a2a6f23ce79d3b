// Favourites over the sample catalogue: flags and their migration, the files kept in step, the order of
// the change event and the analytics, removing every favourite, and the offline catalogue.
#include <gtest/gtest.h>

#include "app/analytics/TitleFavouredEvent.hpp"
#include "app/catalogue/cataloguesession/SessionFixture.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/offline/TitleJsonSerializer.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "text/Text.hpp"

namespace {

using namespace Orlind::App;
using Backend::TitleData;
using Wendle::Engine::Analytics::AnalyticsEngine;
using Wendle::Engine::Analytics::IAnalyticsEvent;

// Writes every analytics event into the test's journal, beside the change events.
class JournalSink : public AnalyticsEngine {
public:
    // Installs itself as the analytics engine instance, so the events the app registers arrive
    // here. Keeps a reference to the journal, which must outlive the sink.
    explicit JournalSink(std::vector<std::string>& journal) : journal_(journal) { InstallAsInstance(); }

protected:
    // An entry reads like "TitleFavouredEvent moon-garden True". An event of another type fails
    // the cast and leaves its name with a space behind it.
    void RegisterEventInternal(const IAnalyticsEvent& event, std::string_view name) override {
        auto* favoured = dynamic_cast<const TitleFavouredEvent*>(&event);
        journal_.push_back(std::string(name) + " " +
                           (favoured ? favoured->BookId + " " + host::text::Bool(favoured->IsNowFavourite) : ""));
    }

private:
    std::vector<std::string>& journal_;
};

class FavouritesTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        sink = std::make_unique<JournalSink>(journal);
        host::Device::SetAppDataFolder(appData.Path());
        // The handler appends to the same journal as the sink, so one list shows the order of the
        // change events and the analytics events.
        changed = Favourites::FavouriteStatusChanged().Subscribe(
            [this](const Favourites::TitlePtr& t) { journal.push_back("changed " + t->Id); });
    }
    void TearDown() override { sink.reset(); }
    Favourites::TitlePtr Title(const std::string& id) { return Session::GetById(Session::TitleMetaData(), id); }
    std::vector<std::string> FileIds() {
        return Ids(TitleJsonSerializer::DeserializeTitleData(Favourites::FavoritesPath()));
    }
    // The ids come in the order of the map the file is read into, not in file order; the tests
    // compare them with one id or none.
    std::vector<std::string> ContentFileIds() {
        std::vector<std::string> ids;
        for (auto& [id, record] : TitleJsonSerializer::DeserializeTitleContentData(Favourites::ContentDataPath()))
            ids.push_back(id);
        return ids;
    }

    cloudtest::CloudTestFolder appData;
    // Declared before the sink and the token, so it is destroyed after them; the sink and the
    // subscribed handler both write into it.
    std::vector<std::string> journal;
    std::unique_ptr<JournalSink> sink;
    host::EventToken changed;
};

TEST_F(FavouritesTest, FlagsTheIntroTitleAndLegacyMigration) {
    EXPECT_EQ(Favourites::PrefsKey("moon-garden"), "Favourite-moon-garden");
    EXPECT_FALSE(Favourites::IsFavourite(nullptr));
    TitleData intro;
    intro.Id = "content-app-introduction";
    // The flag is set to 1, so the false below comes from the title's id and not from a missing
    // flag.
    host::Prefs::SetInt("Favourite-content-app-introduction", 1);
    EXPECT_FALSE(Favourites::IsFavourite(&intro)) << "the intro title is never a favourite";

    // legacy and current are the stored values before the call, with nullopt for a key that does
    // not exist; currentAfter is what must be stored under the new id afterwards. A legacy 1 with
    // no current flag gives a stored 1 and a favourite; a legacy 1 beside a current 0 leaves the 0
    // and no favourite.
    struct Case {
        const char* name;
        std::optional<int> legacy, current;
        bool favourite;
        std::optional<int> currentAfter;
    };
    for (const Case& c :
         {Case{"a legacy flag moves", 1, std::nullopt, true, 1},
          Case{"a legacy 0 moves as 0", 0, std::nullopt, false, 0}, Case{"the current flag wins", 1, 0, false, 0},
          Case{"no legacy flag", std::nullopt, 1, true, 1},
          Case{"a value other than 1 is no favourite", std::nullopt, 2, false, 2}}) {
        SCOPED_TRACE(c.name);
        host::Prefs::DeleteAll();
        TitleData title;
        title.Id = "new";
        title.LegacyId = "old";
        if (c.legacy)
            host::Prefs::SetInt("Favourite-old", *c.legacy);
        if (c.current)
            host::Prefs::SetInt("Favourite-new", *c.current);
        // The question itself does the migration, so it has to be asked before the keys are looked
        // at.
        EXPECT_EQ(Favourites::IsFavourite(&title), c.favourite);
        EXPECT_FALSE(host::Prefs::HasKey("Favourite-old"));
        EXPECT_EQ(host::Prefs::HasKey("Favourite-new"), c.currentAfter.has_value());
        EXPECT_EQ(host::Prefs::GetInt("Favourite-new", -1), c.currentAfter.value_or(-1));
    }
    // A legacy id equal to the id is no legacy flag.
    TitleData same;
    // Taken as a legacy flag, this one would be moved onto its own key and then deleted, and the
    // favourite would be lost.
    same.Id = same.LegacyId = "same";
    host::Prefs::SetInt("Favourite-same", 1);
    EXPECT_TRUE(Favourites::IsFavourite(&same));
    EXPECT_TRUE(host::Prefs::HasKey("Favourite-same"));
}

TEST_F(FavouritesTest, AChangeRewritesBothFilesThenRaisesTheEventThenRegistersTheAnalytics) {
    Load();
    Favourites::SetFavouriteStatus(Title("red-boots-in-the-rain"), true);
    EXPECT_EQ(FileIds(), std::vector<std::string>{"red-boots-in-the-rain"});
    EXPECT_EQ(ContentFileIds(), std::vector<std::string>{"red-boots-in-the-rain"});
    Favourites::SetFavouriteStatus(Title("moon-garden"), true);
    // red-boots-in-the-rain was set first, but moon-garden precedes it in the catalogue, so the
    // file follows the catalogue and not the time of the change.
    EXPECT_EQ(FileIds(), (std::vector<std::string>{"moon-garden", "red-boots-in-the-rain"})) << "catalogue order";
    // Setting the intro title is announced and registered like the other changes, yet the title
    // stays out of the files, in line with IsFavourite, which is false for it.
    Favourites::SetFavouriteStatus(Title("content-app-introduction"), true);
    Favourites::SetFavouriteStatus(Title("red-boots-in-the-rain"), false);
    EXPECT_EQ(FileIds(), std::vector<std::string>{"moon-garden"});
    EXPECT_EQ(ContentFileIds(), std::vector<std::string>{"moon-garden"});
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "changed red-boots-in-the-rain", "TitleFavouredEvent red-boots-in-the-rain True",
                           "changed moon-garden", "TitleFavouredEvent moon-garden True",
                           "changed content-app-introduction", "TitleFavouredEvent content-app-introduction True",
                           "changed red-boots-in-the-rain", "TitleFavouredEvent red-boots-in-the-rain False"}));

    // The changed title's screenshots and covers are asked of the texture cache, for offline use.
    rt.StepFrames(30);
    // The test does not care which cache got the request, so it gathers the keys of every
    // registered one; further keys are allowed.
    std::vector<std::string> keys;
    for (auto& cache : Caching::TextureCache::RegisteredCaches())
        for (auto& [key, texture] : cache->LoadedTextures())
            keys.push_back(key);
    for (const char* key :
         {"moon-garden-screenshot-1", "moon-garden-screenshot-2", "moon-garden-cover-en", "moon-garden-cover-da"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// Writing may fail (a full disk, a damaged folder) after the flag has changed: the change is still
// announced and registered, and the failure is logged. A translation without a cover is not asked for.
TEST_F(FavouritesTest, AFailedWriteIsLoggedAndTheChangeIsStillAnnounced) {
    Load();
    auto title = Title("moon-garden");
    // Removes the cover from the catalogue's own record before the change, so the texture request
    // meets a translation without one; the exception count at the end shows that it is skipped.
    title->Translations->at("da").CoverAsset.reset();
    std::filesystem::create_directories(Favourites::FavoritesPath()); // a folder cannot be replaced by a file
    host::LogCapture log;
    Favourites::SetFavouriteStatus(title, true);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                             "The offline catalogue files were not updated for the favourite change of moon-garden: "
                             "The offline catalogue file could not be written"))
        << log.Dump();
    EXPECT_TRUE(Favourites::IsFavourite(title));
    EXPECT_EQ(ContentFileIds(), std::vector<std::string>{"moon-garden"}) << "the other file is still written";
    EXPECT_EQ(journal, (std::vector<std::string>{"changed moon-garden", "TitleFavouredEvent moon-garden True"}));
    rt.StepFrames(30);
    EXPECT_EQ(log.Count(host::LogLevel::Exception), 0u) << log.Dump();
}

TEST_F(FavouritesTest, RemovingEveryFavouriteAlsoClearsAPendingLegacyFlag) {
    Favourites::UnfavouriteAllBooks();
    EXPECT_TRUE(journal.empty()) << "no catalogue, nothing to do";

    Load();
    // The first title still has its flag under its legacy id; a later one is a favourite under its id.
    auto titles = *Session::TitleMetaData();
    // Leaves out the intro title at the front, so the vector holds the other four, from
    // lantern-walk to the-little-lighthouse.
    std::vector<Favourites::TitlePtr> three(titles.begin() + 1, titles.end());
    three[0]->LegacyId = "old-" + three[0]->Id;
    Session::SetTitleMetaData(MakeList(three));
    // Stored directly and not asked for with IsFavourite, which would already move the flag to the
    // new id.
    host::Prefs::SetInt(Favourites::PrefsKey(three[0]->LegacyId), 1);
    host::Prefs::SetInt(Favourites::PrefsKey(three[2]->Id), 1);
    Favourites::UnfavouriteAllBooks();
    std::vector<std::string> expected;
    for (auto& t : three) {
        // A legacy flag that had survived would be moved by this call and make it return true.
        // Each title is expected in the journal, including the ones that were no favourite, such
        // as moon-garden.
        EXPECT_FALSE(Favourites::IsFavourite(t)) << t->Id;
        expected.push_back("changed " + t->Id);
        expected.push_back("TitleFavouredEvent " + t->Id + " False");
    }
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(host::Prefs::HasKey(Favourites::PrefsKey(three[0]->LegacyId)));
    EXPECT_TRUE(FileIds().empty());
    EXPECT_TRUE(ContentFileIds().empty());
}

TEST_F(FavouritesTest, OfflineTheCatalogueHoldsTheFavouritesWhoseBundlesAreOnTheDevice) {
    Load();
    // Kept from the online catalogue, since the reload puts records read from the files in its
    // place.
    const auto online = Title("moon-garden")->RuntimeContentMetaData;
    Favourites::SetFavouriteStatus(Title("moon-garden"), true);
    Favourites::SetFavouriteStatus(Title("red-boots-in-the-rain"), true);
    std::vector<std::string> asked;
    // Only moon-garden is reported as present, so red-boots-in-the-rain must disappear from the
    // titles and from the content metadata, although it is in both files.
    Favourites::SetBundleCheck([&](const TitleData& t) {
        asked.push_back(t.Id);
        return t.Id == "moon-garden";
    });

    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    Session::SetReloadRequested(true);
    Load();
    EXPECT_EQ(asked, (std::vector<std::string>{"moon-garden", "red-boots-in-the-rain"}));
    ASSERT_EQ(Ids(Session::TitleMetaData()), std::vector<std::string>{"moon-garden"});
    const auto& offline = Session::TitleMetaData()->front()->RuntimeContentMetaData;
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->Hash(), online->Hash()) << "the cached bundle is found by the same hash";
    ASSERT_EQ(Session::TitleContentMetaData()->size(), 1u);
    EXPECT_TRUE(Session::TitleContentMetaData()->count("moon-garden"));
}

} // namespace
