// The values other parts of the app read from the records.
#include <gtest/gtest.h>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/EnvironmentMetadataRoot.hpp"
#include "app/catalogue/records/MetadataUtility.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"

using namespace Orlind::App::Backend;

namespace {

// Only the title is filled in, because the checks below tell translations apart by their title
// alone.
TranslationData Named(const char* title) {
    TranslationData t;
    t.Title = title;
    return t;
}

// The cases fix the order of choice: the requested language, then "en", then the first entry of
// the map. With "da" and "sv" stored and "fr" requested, neither of the first two exists, and
// since std::map iterates by key, "da" comes first and "Hav" is expected. An empty map and an
// absent one both give null.
TEST(DerivedValues, ActiveTranslation) {
    struct Case {
        std::optional<std::map<std::string, TranslationData>> translations;
        const char* language;
        const char* expected; // nullptr: none
    };
    // Every element is spelled as Case so that the braced list deduces to one
    // std::initializer_list, which stays alive for the whole loop.
    for (const Case& c : {
             Case{std::map<std::string, TranslationData>{{"de", Named("Meer")}, {"en", Named("Sea")}}, "fr", "Sea"},
             Case{std::map<std::string, TranslationData>{{"de", Named("Meer")}, {"en", Named("Sea")}}, "de", "Meer"},
             Case{std::map<std::string, TranslationData>{{"de", Named("Meer")}}, "fr", "Meer"},
             Case{std::map<std::string, TranslationData>{{"da", Named("Hav")}, {"sv", Named("Hav2")}}, "fr", "Hav"},
             Case{std::map<std::string, TranslationData>{}, "en", nullptr},
             Case{std::nullopt, "en", nullptr},
         }) {
        SCOPED_TRACE(c.language);
        TitleData title;
        title.Translations = c.translations;
        const TranslationData* active = title.ActiveTranslation(c.language);
        if (!c.expected)
            EXPECT_EQ(active, nullptr);
        else {
            // The assertion leaves the test on null, so the dereference after it is reached only
            // with a translation to read.
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(active->Title, c.expected);
        }
    }
}

// A type is looked up by its exact name, so "Basic" is expected to give the same colour as the
// unlisted "comic" and not the one listed for "basic". The result has alpha 1 even where the list
// gives three components.
TEST(DerivedValues, TypeColorFromTheEnvironmentOrTheDefaults) {
    EnvironmentMetadataRoot environment;
    EnvironmentMetadataRoot withoutEmptyType;
    // Assigning the list drops the default entries. "basic" must then give the new colour, while
    // "comic" must still find the general fallback, which therefore can't depend on an entry in
    // this list.
    withoutEmptyType.CollectionPageSettings.BookTypeColors = {{"basic", {0.1f, 0.2f, 0.3f}}};
    struct Case {
        const char* type;
        const EnvironmentMetadataRoot* environment;
        host::Color expected;
    };
    for (const Case& c : {
             Case{"interactive", &environment, {1.0f, 0.84705883f, 0.0f, 1}},
             Case{"basic", &environment, {0.65882355f, 0.8509804f, 0.9372549f, 1}},
             Case{"Basic", &environment, {0.6588f, 0.8509f, 0.9372f, 1}},
             Case{"comic", &environment, {0.6588f, 0.8509f, 0.9372f, 1}},
             // Without an environment document the default settings serve.
             Case{"animated", nullptr, {0.99215686f, 0.49411765f, 0.26666668f, 1}},
             Case{"comic", nullptr, {0.6588f, 0.8509f, 0.9372f, 1}},
             Case{"comic", &withoutEmptyType, {0.6588f, 0.8509f, 0.9372f, 1}},
             Case{"basic", &withoutEmptyType, {0.1f, 0.2f, 0.3f, 1}},
         }) {
        SCOPED_TRACE(c.type);
        TitleData title;
        title.TitleType = c.type;
        EXPECT_EQ(title.TypeColor(c.environment), c.expected);
    }
}

// The orientation is stored as text and interpreted on reading. Names match by case, a number is
// accepted if it stands for a known orientation ("4" gives LandscapeRight), and everything else,
// including "9", "-1" and empty text, ends as AutoRotation.
TEST(DerivedValues, OrientationAndEngineVersion) {
    using O = host::ScreenOrientation;
    for (auto [text, expected] :
         {std::pair{"LandscapeLeft", O::LandscapeLeft}, std::pair{"Landscape", O::LandscapeLeft},
          std::pair{"LandscapeRight", O::LandscapeRight}, std::pair{"Portrait", O::Portrait},
          std::pair{"PortraitUpsideDown", O::PortraitUpsideDown}, std::pair{"Unknown", O::Unknown},
          std::pair{"4", O::LandscapeRight}, std::pair{"landscapeleft", O::AutoRotation},
          std::pair{"9", O::AutoRotation}, std::pair{"-1", O::AutoRotation}, std::pair{"", O::AutoRotation},
          std::pair{"Sideways", O::AutoRotation}}) {
        SCOPED_TRACE(text);
        TitleData title;
        title.orientation = text;
        EXPECT_EQ(title.Orientation(), expected);
    }
    TitleData title;
    // Landscape and LandscapeLeft read as the same orientation, and setting Landscape stores the
    // second name, so the text written may differ from the name used by the caller.
    title.SetOrientation(O::Landscape);
    EXPECT_EQ(title.orientation, "LandscapeLeft");

    // The engine is 1.33; the patch number never counts.
    for (auto [needed, valid] :
         {std::pair{"0.30", true}, std::pair{"1.2", true}, std::pair{"1.33", true}, std::pair{"1.33.99", true},
          std::pair{"1.34", false}, std::pair{"2.0", false}, std::pair{"", true}}) {
        SCOPED_TRACE(needed);
        // One title serves all the versions, as only this field is overwritten in each pass.
        title.EngineVersion = needed;
        // The major number decides before the minor one: "2.0" fails although 0 is below 33, and
        // "0.30" passes because 0 is below 1. An empty requirement is met by any engine.
        EXPECT_EQ(title.IsVersionValid(), valid);
    }
}

TEST(DerivedValues, TextsAndIds) {
    for (auto [text, expected] :
         {std::pair{"The Little Red Lighthouse", "The Little Red\u00A0Lighthouse"}, std::pair{"Sea", "Sea"},
          std::pair{"Moon Garden", "Moon\u00A0Garden"}, std::pair{"", ""}}) {
        // Only the last space becomes a non-breaking one, which keeps the final two words on one
        // line. A title without a space comes back unchanged.
        EXPECT_EQ(Named(text).TitleNoBastard(), expected);
    }
    CollectionPageCategory category;
    category.Id = "doc-id";
    // This check has to precede the assignment of EmbeddedId, since the document's Id is used only
    // while EmbeddedId is empty.
    EXPECT_EQ(category.LocString(), "categories/doc-id");
    category.EmbeddedId = "favourites";
    EXPECT_EQ(category.RuntimeId(), "favourites");
    EXPECT_EQ(category.LocString(), "categories/favourites");

    // The separator stands between names only, so one name gets none and an empty list gives empty
    // text.
    EXPECT_EQ(MetadataUtility::CombineNames({"A", "B", "C"}), "A \u2022 B \u2022 C");
    EXPECT_EQ(MetadataUtility::CombineNames({"A"}), "A");
    EXPECT_EQ(MetadataUtility::CombineNames({}), "");
}

TEST(DerivedValues, ABannerIsActiveStrictlyInsideItsPeriodOfLocalTime) {
    host::Runtime rt;
    // 10:00 UTC is 12:00 on a device two hours ahead; the stored times are compared as they are.
    host::Clock::SetNow(host::DateTime(2024, 6, 1, 10, 0, 0, host::DateTimeKind::Utc), 2 * 3600);
    // A banner without dates spans the whole range of DateTime, so it is active at any ordinary
    // time.
    TopBannerMetadata always;
    EXPECT_TRUE(always.InActiveDateRange());
    struct Case {
        host::DateTime from, until;
        bool active;
    };
    // Local time is 12:00. The second period ends and the third begins at exactly that moment, so
    // both are inactive. The last one contains 10:00, and would wrongly count as active if UTC
    // were compared.
    for (const Case& c : {Case{host::DateTime(2024, 6, 1, 11), host::DateTime(2024, 6, 1, 13), true},
                          Case{host::DateTime(2024, 6, 1, 11), host::DateTime(2024, 6, 1, 12), false},
                          Case{host::DateTime(2024, 6, 1, 12), host::DateTime(2024, 6, 1, 13), false},
                          Case{host::DateTime(2024, 6, 1, 9), host::DateTime(2024, 6, 1, 11), false}}) {
        TopBannerMetadata banner;
        banner.ActiveFrom = c.from;
        banner.ActiveUntil = c.until;
        EXPECT_EQ(banner.InActiveDateRange(), c.active) << c.from.ToIsoString() << " - " << c.until.ToIsoString();
    }
}

TEST(DerivedValues, TheHashChangesWithTheAddressTheSizeAndTheSecond) {
    ContentDataReference base;
    base.path = "gs://b/titles/t1/images/cover.png";
    base.SizeBytes = 100;
    base.Timestamp = host::DateTime(2024, 1, 15, 12, 0, 0);
    // The hashed text is the path, the size in decimal and the timestamp, joined without
    // separators: "...cover.png", "100" and "2024-01-15 12:00:00". Altering this format changes
    // the hash of every reference.
    EXPECT_EQ(base.Hash(), host::Hash128::Of("gs://b/titles/t1/images/cover.png1002024-01-15 12:00:00"));
    EXPECT_EQ(base.Hash().ToString().size(), 32u);

    // Each change is applied to a fresh copy of base, so the changes can't add up, and the result
    // tells whether that one change reached the hash.
    auto changed = [&](auto change) {
        ContentDataReference other = base;
        change(other);
        return other.Hash() != base.Hash();
    };
    EXPECT_TRUE(changed([](ContentDataReference& r) { r.SizeBytes = 101; }));
    EXPECT_TRUE(changed([](ContentDataReference& r) { r.path = "gs://b/titles/t1/images/cover2.png"; }));
    EXPECT_TRUE(changed([](ContentDataReference& r) { r.Timestamp = r.Timestamp.AddSeconds(1); }));
    // Half a second is lost because the text stops at whole seconds.
    EXPECT_FALSE(changed([](ContentDataReference& r) { r.Timestamp = r.Timestamp.AddSeconds(0.5); }));
    EXPECT_FALSE(changed([](ContentDataReference& r) { r.Key = "another"; }));
    // The scheme and the bucket are brought to lower case before hashing, so both spellings give
    // one hash.
    EXPECT_FALSE(changed([](ContentDataReference& r) { r.path = "GS://B/titles/t1/images/cover.png"; }))
        << "the canonical address";
    EXPECT_FALSE(changed([](ContentDataReference& r) { r.Timestamp = r.Timestamp.WithKind(host::DateTimeKind::Utc); }));

    // Single digits are padded with a zero, which keeps the text at a fixed width.
    EXPECT_EQ(ContentDataReference::HashTimestampText(host::DateTime(2023, 11, 1, 7, 5, 9)), "2023-11-01 07:05:09");
    EXPECT_EQ(ContentDataReference().Timestamp, host::DateTime(1970, 1, 1));
}

} // namespace
