#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/startup/LoadSequence.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "runtime/Runtime.hpp"

namespace {

using Orlind::App::CategoryList;
using Orlind::App::LoadSequence;
using Orlind::App::Backend::CollectionPageCategory;
using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Backend::RemoteConfigValues;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using TitlePtr = std::shared_ptr<TitleData>;

// A title named `id`; one whose id ends in "-" has no cover.
TitlePtr Title(const std::string& id) {
    auto title = std::make_shared<TitleData>();
    title->Id = id;
    TranslationData en;
    if (id.back() != '-') {
        ContentDataReference cover;
        cover.Key = id + "-cover-en";
        cover.path = "gs://bucket/" + id + ".png";
        en.CoverAsset = cover;
    }
    title->Translations = std::map<std::string, TranslationData>{{"en", en}};
    return title;
}

std::shared_ptr<CollectionPageCategory> Category(int sortIndex, std::vector<TitlePtr> titles) {
    auto category = std::make_shared<CollectionPageCategory>();
    category->Id = "category-" + std::to_string(sortIndex);
    category->SortIndex = sortIndex;
    category->RuntimeTitles = std::move(titles);
    return category;
}

std::string Ids(const std::vector<TitlePtr>& titles) {
    std::string ids;
    for (const auto& title : titles)
        ids += (ids.empty() ? "" : " ") + title->Id;
    return ids;
}

// The first covers: the first three categories by sort index (not by their order in the list), from each the
// first four titles with a cover (a title without one neither counts nor is taken), each title once.
TEST(FirstCovers, ComeFromTheFirstThreeCategoriesBySortIndexFourTitlesWithACoverEach) {
    const TitlePtr a = Title("a"), b = Title("b"), c = Title("c"), d = Title("d"), e = Title("e");
    const TitlePtr bare = Title("bare-"), f = Title("f"), g = Title("g"), h = Title("h"), late = Title("late");
    struct Case {
        const char* name;
        CategoryList categories;
        std::string ids;
    } cases[] = {
        {"no catalogue", nullptr, ""},
        {"four of a longer row, past a title without a cover and an empty entry",
         std::make_shared<std::vector<std::shared_ptr<CollectionPageCategory>>>(
             std::vector{Category(0, {a, bare, nullptr, b, c, d, e})}),
         "a b c d"},
        {"rows by sort index; the fourth row is left out",
         std::make_shared<std::vector<std::shared_ptr<CollectionPageCategory>>>(
             std::vector{Category(3, {late}), Category(1, {f}), Category(0, {g}), Category(2, {h})}),
         "g f h"},
        {"a title in two rows once, where it first comes; it still counts in the second row",
         std::make_shared<std::vector<std::shared_ptr<CollectionPageCategory>>>(
             std::vector{Category(0, {a, b}), Category(1, {b, c, d, e, f})}),
         "a b c d e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ids(LoadSequence::FirstCoverTitles(c.categories)), c.ids);
    }
}

// The language is fixed to an enabled one before the first screen is built, and the book session reads in it.
TEST(StartLanguage, BecomesTheFirstEnabledOneUnlessItIsEnabledAndGoesToTheBookSession) {
    host::RuntimeOptions options;
    options.appResourcesFolder = std::string(ORLIND_SOURCE_DIR) + "/app/resources";
    host::Runtime runtime(options);
    struct Case {
        const char* current;
        std::vector<std::string> enabled;
        const char* code;
        const char* name;
    } cases[] = {
        {"fr", {"de", "en"}, "de", "german"},
        {"en", {"de", "en"}, "en", "english"},
        // None enabled: the reader's language stays.
        {"da", {}, "da", "danish"},
        // The first enabled one is no language: the language stays, and says so.
        {"fr", {"no-such-language"}, "fr", "french"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current + std::string(" with ") + std::to_string(c.enabled.size()) + " enabled");
        ASSERT_TRUE(host::Localization::SetCurrentLanguageCode(c.current));
        Wendle::Engine::BookSession::selectedLanguage = std::string();
        RemoteConfigValues config;
        config.EnabledLanguages = c.enabled;
        LoadSequence::FixLanguage(config);
        EXPECT_EQ(host::Localization::CurrentLanguageCode(), c.code);
        EXPECT_EQ(Wendle::Engine::BookSession::selectedLanguage.Value(), c.name);
    }
}

} // namespace
