// Scoring of titles against typed words: title, people and tag points, near equality over UTF-16 units,
// the collation order of ties, the predicates and the country names of the app's terms.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../platform/HostTestComponents.hpp"
#include "app/screens/SearchBehaviour.hpp"
#include "localization/Localization.hpp"

namespace {

using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Screens::SearchBehaviour;
using TitlePtr = SearchBehaviour::TitlePtr;

// Builds titles in memory from short literals and checks how the static search functions score,
// filter and order them. A spec goes through Make, the resulting title goes with a list of words
// into SearchBehaviour, and Ids turns a result list back into something easy to compare. The
// fixture points the runtime at the app's resources. The current language is state shared through
// Localization, so a test that changes it must put it back before later checks rely on English.
struct TitleSpec {
    std::string id;
    std::map<std::string, std::string> titles; // by language code
    std::vector<std::string> authors, illustrators, tags, countries;
};

// Translations is assigned even when the spec has no titles, so such a title carries an empty map.
// OriginCountryIds is assigned just when countries are named; otherwise it stays as TitleData
// creates it, which gives a title without origin countries.
TitlePtr Make(const TitleSpec& s) {
    auto t = std::make_shared<TitleData>();
    t->Id = s.id;
    std::map<std::string, TranslationData> translations;
    for (const auto& [code, title] : s.titles)
        translations[code].Title = title;
    t->Translations = translations;
    t->Authors = s.authors;
    t->Illustrators = s.illustrators;
    t->Tags = s.tags;
    if (!s.countries.empty())
        t->OriginCountryIds = s.countries;
    return t;
}

// Keeps the order and repeats, so a comparison checks the ranking too. The pointers are followed
// unchecked: the list must hold no null.
std::vector<std::string> Ids(const std::vector<TitlePtr>& titles) {
    std::vector<std::string> ids;
    for (const auto& t : titles)
        ids.push_back(t->Id);
    return ids;
}

class SearchScoring : public hosttest::HostTest {
protected:
    // Keeps the base options and replaces the resources folder alone, so country names are looked
    // up in the app's own terms.
    host::RuntimeOptions Options() override {
        auto o = HostTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
};

TEST_F(SearchScoring, ScoresTitlesPeopleAndTagsOverATable) {
    struct Case {
        const char* what;
        TitleSpec title;
        std::vector<std::string> words;
        int score;
    };
    // The words joined by blanks are compared with the title: equal gives 100, contained 80, near
    // 60. The words also count one by one: 40 for an author, 30 for an illustrator, 20 for a tag.
    // With author and illustrator both Anna, the word anna gives 40 + 30 = 70, and given twice
    // 140. The tag ååååå has 5 units against 2, a distance of 3; in UTF-8 bytes it would be 10
    // against 4.
    const std::vector<Case> cases = {
        {"exact title, mixed case", {"a", {{"en", "The Cat"}}}, {"the", "cat"}, 100},
        {"title surrounded by blanks", {"a", {{"en", "  The Cat\t"}}}, {"the", "cat"}, 100},
        {"contained in the title", {"a", {{"en", "The Cat"}}}, {"cat"}, 80},
        {"nearly the title (distance 2)", {"a", {{"en", "The Cat"}}}, {"teh", "cat"}, 60},
        {"loose on purpose: lengths 3 and 2, distance 3", {"a", {{"en", "Ab"}}}, {"xyz"}, 60},
        {"too far from the title", {"a", {{"en", "The Cat"}}}, {"dog"}, 0},
        {"only the current language's title counts", {"a", {{"da", "Katten"}}}, {"katten"}, 0},
        {"author and illustrator", {"a", {{"en", "Zebra Days"}}, {"Anna"}, {"Anna"}}, {"anna"}, 70},
        {"a word twice counts twice", {"a", {{"en", "Zebra Days"}}, {"Anna"}, {"Anna"}}, {"anna", "anna"}, 140},
        {"people are compared whole", {"a", {{"en", "Zebra Days"}}, {"Anna Berg"}}, {"anna"}, 0},
        {"nearly an author", {"a", {{"en", "Zebra Days"}}, {"Annika"}}, {"anika"}, 40},
        {"tags are compared whole, never contained", {"a", {{"en", "Zebra Days"}}, {}, {}, {"nightfall"}}, {"nig"}, 0},
        {"a tag, in upper case", {"a", {{"en", "Zebra Days"}}, {}, {}, {"NIGHT"}}, {"night"}, 20},
        {"several words: author and tag",
         {"a", {{"en", "Puddle Days"}}, {"Ole", "Marguerite"}, {}, {"rain"}},
         {"ole", "rain"},
         60},
        {"no translation: people and tags still count", {"a", {}, {"Maja"}, {}, {"ocean"}}, {"maja"}, 40},
        {"non-ASCII title", {"a", {{"en", "ÅRETS BØGER"}}}, {"årets", "bøger"}, 100},
        {"non-ASCII contained", {"a", {{"en", "Die Brücke über den Fluss"}}}, {"über"}, 80},
        {"lengths in UTF-16 units, not bytes", {"a", {{"en", "Zebra Days"}}, {}, {}, {"ååååå"}}, {"åå"}, 20},
        {"a picture character is two units", {"a", {{"en", "Zebra Days"}}, {}, {}, {"cat🐱"}}, {"cat"}, 20},
        {"a word longer than any title",
         {"a", {{"en", "The Cat"}}, {"Anna"}, {}, {"cat"}},
         {"abcdefghijklmnopqrstuvwxyzab"},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchBehaviour::CalculateRelevanceScore(*Make(c.title), c.words), c.score) << c.what;
        // The list search must keep a title exactly when its score is above 0, so the same rows
        // check that limit too.
        const auto matches = SearchBehaviour::GetTitleMatches({Make(c.title)}, c.words);
        EXPECT_EQ(matches.size(), c.score > 0 ? 1u : 0u) << c.what;
    }
}

// The score decides first: 100 for the four titles equal to the word, 80 for the one containing
// it, 40 for the author Cat, and 0 for Dogs, which drops out. Within the 100s the first
// translations give Cat, Cat, Émile, Zebra.
TEST_F(SearchScoring, OrdersByScoreThenByCollationAndKeepsTheInputOrderOfTies) {
    // Every title is "Cat" in English (100 points); their first translations (Danish first) differ.
    const std::vector<TitlePtr> titles = {
        Make({"zebra", {{"da", "Zebra"}, {"en", "Cat"}}}),
        Make({"emile", {{"da", "Émile"}, {"en", "Cat"}}}),
        Make({"cat-1", {{"en", "Cat"}}}),
        Make({"kitten", {{"en", "Kittens and a Cat"}}}),
        Make({"cat-2", {{"en", "Cat"}}}),
        Make({"nothing", {{"en", "Dogs"}}}),
        Make({"by-cat", {{"en", "Dogs and Bones"}}, {"Cat"}}),
    };
    // Collation puts "Émile" between "Cat" and "Zebra", where a byte order would put it last.
    EXPECT_EQ(Ids(SearchBehaviour::GetTitleMatches(titles, {"cat"})),
              (std::vector<std::string>{"cat-1", "cat-2", "emile", "zebra", "kitten", "by-cat"}));
}

TEST_F(SearchScoring, NothingToSearchGivesNothing) {
    // The author and the tag are single blanks, equal to the blank word searched below, so a
    // search that did not discard blank words would return this title.
    const std::vector<TitlePtr> titles = {Make({"a", {{"en", "A"}}, {" "}, {}, {" "}})};
    EXPECT_TRUE(SearchBehaviour::GetTitleMatches(titles, {}).empty());
    EXPECT_TRUE(SearchBehaviour::GetTitleMatches(titles, {" "}).empty());
    EXPECT_TRUE(SearchBehaviour::GetTitleMatches({}, {"a"}).empty());
    EXPECT_TRUE(SearchBehaviour::GetTitleMatches({nullptr}, {"a"}).empty());
    EXPECT_FALSE(SearchBehaviour::GetTitleDataMatch(titles[0], {" "}));
    EXPECT_FALSE(SearchBehaviour::GetLocalizedTitleMatch(titles[0], {}));
    EXPECT_FALSE(SearchBehaviour::GetTitleDataMatch(nullptr, {"a"}));
    EXPECT_FALSE(SearchBehaviour::GetLocalizedCountryMatch(" ", Make({"a", {}, {}, {}, {}, {"se"}})));
    // Against an empty string the distance is the other length, here 6. From kitten to sitting it
    // takes 3 changes: k to s, e to i, and an added g.
    EXPECT_EQ(SearchBehaviour::LevenshteinDistance("", "kitten"), 6);
    EXPECT_EQ(SearchBehaviour::LevenshteinDistance("kitten", "sitting"), 3);
}

TEST_F(SearchScoring, PredicatesMatchPeopleTitlesAndCountryNamesInEveryLanguage) {
    const auto title =
        Make({"m", {{"en", "Moon Garden"}, {"da", "Månehaven"}}, {"Sofia Lind"}, {}, {"night"}, {"se", "dk"}});
    EXPECT_TRUE(SearchBehaviour::GetTitleDataMatch(title, {"nigth"}));
    EXPECT_FALSE(SearchBehaviour::GetTitleDataMatch(title, {"sofia"}));
    EXPECT_TRUE(SearchBehaviour::GetLocalizedTitleMatch(title, {"moon", "garden"}));
    EXPECT_TRUE(SearchBehaviour::GetLocalizedTitleMatch(title, {"garden"}));
    EXPECT_FALSE(SearchBehaviour::GetLocalizedTitleMatch(title, {"månehaven"})) << "not the current language";
    // The predicate reads the language at the time of the call, so the word that just failed now
    // matches. English is set again before the country checks, which therefore show that names in
    // other languages match too.
    host::Localization::SetCurrentLanguageCode("da");
    EXPECT_TRUE(SearchBehaviour::GetLocalizedTitleMatch(title, {"månehaven"}));
    host::Localization::SetCurrentLanguageCode("en");

    // swdn lacks two letters of sweden and passes; swd lacks three and fails. daenemark reaches
    // Dänemark in 2 changes, ä to a and an added e, while schwed is contained in Schweden.
    struct Case {
        const char* word;
        bool match;
    };
    // Sweden and Denmark in the app's four languages; names are contained, or within a distance of 2.
    for (const Case& c : std::vector<Case>{{"sweden", true},
                                           {"SVERIGE", true},
                                           {"schwed", true},
                                           {"suède", true},
                                           {"swedn", true},
                                           {"swdn", true},
                                           {"swd", false},
                                           {"daenemark", true},
                                           {"danmark", true},
                                           {"germany", false},
                                           {"norway", false}})
        EXPECT_EQ(SearchBehaviour::GetLocalizedCountryMatch(c.word, title), c.match) << c.word;
    EXPECT_FALSE(SearchBehaviour::GetLocalizedCountryMatch("sweden", Make({"x", {{"en", "X"}}})))
        << "a title without origin countries";
    EXPECT_FALSE(SearchBehaviour::GetLocalizedCountryMatch("atlantis", Make({"x", {}, {}, {}, {}, {"zz"}})))
        << "a country without a term";
}

} // namespace
