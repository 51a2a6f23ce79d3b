// Which rows the collection screen shows, in which order, and which titles each row shows, over catalogues
// written into a copy of the sample cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../catalogue/cataloguesession/SessionFixture.hpp"
#include "app/screens/CollectionScreen.hpp"

namespace {

using namespace sessiontest;
using Orlind::App::Favourites;
using Orlind::App::Screens::CollectionScreen;

// Writes category documents into the copied cloud, loads the session from them and compares what
// the static functions of CollectionScreen return with strings of ids. WriteRows has to run before
// Load, which reads the documents, and Favour after it, because it looks its titles up in the
// loaded catalogue. Shown and Titles flatten the results, so that one comparison checks both
// membership and order. The session, the favourites and the current language are shared static
// state, which the table of row cases resets or restores around each case.
class CollectionRows : public SessionTest {
protected:
    struct Row {
        std::string id;
        int sortIndex;
        std::vector<std::string> titles;
        // Written out as the document's sortingBehaviour. The tests here leave it at the default;
        // the sorted orders are checked through RowTitles on a row built in memory.
        std::string sorting = "none";
    };
    // Replaces the sample rows by these.
    void WriteRows(const std::vector<Row>& rows) {
        // Without this, rows of the samples or of the previous case would stay beside the new
        // ones: row c of the first case would turn up in the second.
        std::filesystem::remove_all(folder.File("documents/environments/prod/categories"));
        for (auto& r : rows)
            folder.WriteDocument(
                "environments/prod/categories/" + r.id,
                {{"sortIndex", r.sortIndex}, {"sortingBehaviour", r.sorting}, {"titlesById", r.titles}});
    }
    // The order of the ids is the order of favouring, not of display: the first case favours
    // moon-garden before lantern-walk and expects lantern-walk first.
    void Favour(const std::vector<std::string>& ids) {
        for (auto& id : ids)
            Favourites::SetFavouriteStatus(Session::GetById(Session::TitleMetaData(), id), true);
    }
    // "row: title title | row: ..." in display order.
    static std::string Shown(const std::vector<CollectionScreen::CategoryPtr>& rows) {
        std::string out;
        for (auto& row : rows) {
            out += (out.empty() ? "" : " | ") + row->Id + ":";
            // Reads the row's own list, not RowTitles, so the language does not filter it: the
            // last Danish case expects lantern-walk beside moon-garden although only the latter is
            // translated.
            for (auto& t : row->RuntimeTitles)
                out += " " + t->Id;
        }
        return out;
    }
    // No titles give an empty string, which the Danish auto-play case expects.
    static std::string Titles(const std::vector<CollectionScreen::TitlePtr>& titles) {
        std::string out;
        for (auto& t : titles)
            out += (out.empty() ? "" : " ") + t->Id;
        return out;
    }
};

// The favourites row ignores its own index: with 0 it would sort before row a (index 1) and with
// 999 after row b (index 2), yet both cases expect it second. It stands first only when no other
// row is left.
TEST_F(CollectionRows, CoveredRowsBySortIndexWithTheFavouritesRowSecond) {
    struct Case {
        const char* name;
        // Listed in the order of writing, which is not the catalogue's order: the case with equal
        // indices writes b before a and expects a first.
        std::vector<Row> rows;
        std::vector<std::string> favourites;
        const char* language;
        const char* shown;
    } cases[] = {
        {"three rows and two favourites",
         {{"a", 1, {"lantern-walk"}}, {"b", 2, {"moon-garden"}}, {"c", 3, {"red-boots-in-the-rain"}}},
         {"moon-garden", "lantern-walk"},
         "en",
         "a: lantern-walk | favourites: lantern-walk moon-garden | b: moon-garden | c: red-boots-in-the-rain"},
        {"a catalogue favourites row of index 999 is the same single row",
         {{"a", 1, {"lantern-walk"}}, {"favourites", 999, {"red-boots-in-the-rain"}}, {"b", 2, {"moon-garden"}}},
         {"moon-garden", "lantern-walk"},
         "en",
         "a: lantern-walk | favourites: lantern-walk moon-garden | b: moon-garden"},
        {"a catalogue favourites row of index 0 moves to second place, once",
         {{"a", 1, {"lantern-walk"}}, {"favourites", 0, {"red-boots-in-the-rain"}}, {"b", 2, {"moon-garden"}}},
         {"moon-garden"},
         "en",
         "a: lantern-walk | favourites: moon-garden | b: moon-garden"},
        {"no favourites: no favourites row, even from the catalogue",
         {{"favourites", 0, {"red-boots-in-the-rain"}}, {"b", 2, {"moon-garden"}}, {"a", 1, {"lantern-walk"}}},
         {},
         "en",
         "a: lantern-walk | b: moon-garden"},
        {"equal sort indices keep the catalogue's order",
         {{"b", 1, {"moon-garden"}}, {"a", 1, {"lantern-walk"}}},
         {},
         "en",
         "a: lantern-walk | b: moon-garden"},
        // Danish: only moon-garden is translated; a row without a Danish title with a cover is not shown.
        {"only favourites are shown: the favourites row is the only one",
         {{"a", 1, {"lantern-walk", "red-boots-in-the-rain"}}},
         {"moon-garden"},
         "da",
         "favourites: moon-garden"},
        {"a row is shown when one of its titles is translated",
         {{"a", 1, {"lantern-walk", "moon-garden"}}},
         {},
         "da",
         "a: lantern-walk moon-garden"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets come before the new documents are written and loaded, so nothing kept from
        // the previous case takes part in this one.
        Session::Reset();
        Favourites::Reset();
        WriteRows(c.rows);
        Load();
        ASSERT_TRUE(Session::FirebaseDataLoaded());
        ASSERT_TRUE(host::Localization::SetCurrentLanguageCode(c.language));
        Favour(c.favourites);
        EXPECT_EQ(Shown(CollectionScreen::GetActiveCategories()), c.shown);
        // Back to English before the next case loads, so that each load runs in the same language
        // and only the choice of rows sees the case's own.
        ASSERT_TRUE(host::Localization::SetCurrentLanguageCode("en"));
        // The next case may expect no favourites row at all, as the fourth does right after the
        // third has favoured moon-garden.
        Favourites::UnfavouriteAllBooks();
    }
}

TEST_F(CollectionRows, TheFavouritesRowIsSortedByTitleInTheCurrentLanguage) {
    WriteRows({{"a", 1, {"moon-garden"}}});
    Load();
    // Favoured in exactly the reverse of the English order, so a row that kept the order of
    // favouring would fail.
    Favour({"the-little-lighthouse", "red-boots-in-the-rain", "moon-garden"});
    // "Moon Garden" < "Red Boots in the Rain" < "The Little Lighthouse"; in German "Der kleine Leuchtturm" comes
    // first (the others have no German translation and keep their English titles).
    EXPECT_EQ(Shown(CollectionScreen::GetActiveCategories()),
              "a: moon-garden | favourites: moon-garden red-boots-in-the-rain the-little-lighthouse");
    // There is no second Load: the rows have to follow the language at the time of the call.
    ASSERT_TRUE(host::Localization::SetCurrentLanguageCode("de"));
    auto rows = CollectionScreen::GetActiveCategories();
    // Row a disappears because moon-garden has no German translation, while the same title stays
    // in the favourites row, which is not filtered by language.
    ASSERT_EQ(rows.size(), 1u) << "no German title of row a has a German translation";
    EXPECT_EQ(Shown(rows), "favourites: the-little-lighthouse moon-garden red-boots-in-the-rain");
}

TEST_F(CollectionRows, InDeveloperModeWithNetworkTheDeveloperRowComesFirstNewestBundleFirst) {
    SignIn(true, true);
    Session::SetIsDevModeEnabled(true);
    Load();
    // Both conditions of the developer row are checked first, so that a broken setup is not
    // mistaken for a missing row.
    ASSERT_TRUE(Session::IsDevModeEnabled());
    ASSERT_TRUE(Session::CheckInternet());
    auto rows = CollectionScreen::GetActiveCategories();
    // Calling front() on an empty vector is undefined, so the test has to stop here if there are
    // no rows.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->Id, "dev");
    // Lower than the indices the other tests write (0 to 999), which agrees with first place in an
    // ascending order.
    EXPECT_EQ(rows.front()->SortIndex, -1000);
    const auto& dev = rows.front()->RuntimeTitles;
    EXPECT_EQ(dev.size(), Session::TitleMetaData()->size()) << "every title of the catalogue";
    // Compares neighbours, which is enough to prove the whole order; equal timestamps may stand
    // either way round.
    for (size_t i = 1; i < dev.size(); ++i)
        EXPECT_GE(dev[i - 1]->RuntimeContentMetaData->Timestamp, dev[i]->RuntimeContentMetaData->Timestamp);

    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    ASSERT_FALSE(Session::CheckInternet());
    rows = CollectionScreen::GetActiveCategories();
    // The check for an empty list comes first because the other rows are not the subject here and
    // front() needs at least one.
    EXPECT_TRUE(rows.empty() || rows.front()->Id != "dev") << "no developer row without network";
}

TEST_F(CollectionRows, RowTitlesFollowTheRowsSortingAutoPlayAndTheLanguage) {
    Load();
    using Sorting = Orlind::App::Backend::CollectionPageCategory::SortingBehaviour;
    Orlind::App::Backend::CollectionPageCategory row;
    // This is the order Sorting::none must give back. It is the exact reverse of the alphabetical
    // one, so a sort that did nothing would show.
    for (const char* id : {"the-little-lighthouse", "red-boots-in-the-rain", "moon-garden", "lantern-walk"})
        row.RuntimeTitles.push_back(Session::GetById(Session::TitleMetaData(), id));
    struct Case {
        Sorting sorting;
        bool autoplay;
        const char* language;
        const char* titles;
    } cases[] = {
        {Sorting::none, false, "en", "the-little-lighthouse red-boots-in-the-rain moon-garden lantern-walk"},
        {Sorting::latest, false, "en", "red-boots-in-the-rain lantern-walk moon-garden the-little-lighthouse"},
        {Sorting::alphabetical, false, "en", "lantern-walk moon-garden red-boots-in-the-rain the-little-lighthouse"},
        // Only the titles that support auto-play.
        {Sorting::none, true, "en", "the-little-lighthouse red-boots-in-the-rain"},
        // Only the titles translated into the interface language, sorted by their title in it.
        {Sorting::alphabetical, false, "da", "moon-garden"},
        {Sorting::none, true, "da", ""},
    };
    // One row serves every case, so RowTitles must not reorder the row's own list: if the
    // alphabetical case had left it sorted, the auto-play case after it would give
    // red-boots-in-the-rain before the-little-lighthouse.
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.sorting)) + (c.autoplay ? " auto-play " : " ") + c.language);
        ASSERT_TRUE(host::Localization::SetCurrentLanguageCode(c.language));
        row.Sorting = c.sorting;
        // In the last case both filters apply: the two auto-play titles have no Danish translation
        // and moon-garden has no auto-play, so nothing is left.
        EXPECT_EQ(Titles(CollectionScreen::RowTitles(row, c.autoplay)), c.titles);
    }
}

} // namespace
