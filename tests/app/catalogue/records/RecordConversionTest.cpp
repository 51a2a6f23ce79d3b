// Documents into records, one table of field cases per record type.
#include <gtest/gtest.h>

#include <functional>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/EnvironmentMetadataRoot.hpp"
#include "app/catalogue/records/FirebaseUser.hpp"
#include "app/catalogue/records/FlagData.hpp"
#include "app/catalogue/records/OrlindFirebaseExtensions.hpp"
#include "app/catalogue/records/TitleContentMetaData.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"
#include "log/Log.hpp"

using namespace Orlind::App::Backend;
using host::cloud::DocumentReference;
using host::cloud::DocumentSnapshot;
using Orlind::App::FirebaseIntegration::OrlindFirebaseExtensions;
using Json = nlohmann::ordered_json;

namespace {

// A JSON document has no date type, so a timestamp is written as an object with one tagged member.
// The double braces make it an object and not an array.
Json Ts(const char* iso) {
    return {{"$timestamp", iso}};
}
// A reference is tagged in the same way, which lets the conversion tell it from a plain text
// holding a path.
Json Ref(const char* path) {
    return {{"$ref", path}};
}
// The size of 10 and the time of noon are fixed here, and checks further down expect exactly these
// values, so changing them means changing those checks too.
Json Cdr(const char* key, const char* path = "gs://b/x.png") {
    return {{"key", key}, {"path", path}, {"sizeBytes", 10}, {"timestamp", Ts("2024-01-15T12:00:00Z")}};
}

// The record type is a parameter because the check receives the converted record. An empty
// function for one record type therefore can't serve another, and each table with refusals needs
// its own.
template <class T> struct Case {
    const char* what;
    Json document;
    // Empty: the document must be refused.
    std::function<void(const T&)> check;
};

// Converts each case's document (read from `path`) and checks the record, or that it was refused with
// "Conversion failed " and the path.
template <class T> void RunCases(const std::string& path, const std::vector<Case<T>>& cases) {
    // Every case goes through the same path, so the identity taken from the path is the same
    // throughout a table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the messages of one case from satisfying or spoiling
        // the log checks of the next.
        host::LogCapture log;
        auto record =
            OrlindFirebaseExtensions::ConvertAndValidate<T>(DocumentSnapshot::Of(DocumentReference(path), c.document));
        // A std::function converts to false when it holds no target, and this is what selects the
        // branch for refused documents.
        if (c.check) {
            // On failure the assertion returns from RunCases, so the remaining cases of this table
            // are skipped, but the calling test goes on with its next table.
            ASSERT_TRUE(record) << log.Dump();
            c.check(*record);
            // A record alone isn't enough: a conversion that succeeds must also not report a
            // failure.
            EXPECT_FALSE(log.Contains("Conversion failed")) << log.Dump();
        } else {
            EXPECT_FALSE(record);
            EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Conversion failed " + path)) << log.Dump();
        }
    }
}

// Default construction leaves it without a target, which RunCases reads as an expected refusal.
const std::function<void(const TitleData&)> Refused;

// One unsuitable field refuses the whole document instead of falling back to that field's default.
// A version of 3000000000 exceeds the 32-bit maximum of 2147483647 and 3.5 has a fraction, so both
// are refused, while the tagged double 3 is whole and is read as 3.
TEST(RecordConversion, TitleData) {
    RunCases<TitleData>(
        "environments/prod/titles/t1",
        {
            {"missing fields keep their defaults", Json::object(),
             [](const TitleData& t) {
                 // The identity comes from the snapshot and not from the fields: the Id is the
                 // last segment of the document's path, so even an empty document has one.
                 EXPECT_EQ(t.Id, "t1");
                 EXPECT_EQ(t.Reference.Path(), "environments/prod/titles/t1");
                 EXPECT_EQ(t.orientation, "AutoRotation");
                 EXPECT_EQ(t.Version, 0);
                 // Absent fields show in two ways: some lists are simply empty, while the optional
                 // fields below hold no value at all, which keeps absent apart from present but
                 // empty.
                 EXPECT_TRUE(t.HashtagIds.empty());
                 EXPECT_FALSE(t.OriginCountryIds);
                 EXPECT_FALSE(t.Translations);
                 EXPECT_TRUE(t.OrlindRelease.IsZero());
                 EXPECT_FALSE(t.IsAutoPlay);
                 EXPECT_TRUE(t.TitleType.empty());
             }},
            {"every field",
             {{"hashtagIds", {"sea"}},
              {"titleType", "basic"},
              {"orientation", "Portrait"},
              {"legacyId", "old-7"},
              {"authors", {"A", "B"}},
              {"illustrators", {"C"}},
              {"ageTags", {"3-6"}},
              {"originCountryIds", {"dk"}},
              {"orlindRelease", Ts("2024-03-01T08:00:00Z")},
              {"screenshotReferences", {Cdr("s1"), Cdr("s2")}},
              {"tags", {"night"}},
              {"version", 7},
              {"engineVersion", "1.31"},
              {"isAutoPlay", true},
              {"translations",
               {{"en",
                 {{"title", "Sea"},
                  {"cover", Cdr("c-en")},
                  {"hasNarration", true},
                  {"description", "D"},
                  {"publishers", "P"}}}}}},
             [](const TitleData& t) {
                 EXPECT_EQ(t.HashtagIds, std::vector<std::string>{"sea"});
                 EXPECT_EQ(t.TitleType, "basic");
                 EXPECT_EQ(t.orientation, "Portrait");
                 EXPECT_EQ(t.LegacyId, "old-7");
                 EXPECT_EQ(t.Authors.size(), 2u);
                 EXPECT_EQ(t.Illustrators, std::vector<std::string>{"C"});
                 EXPECT_EQ(t.AgeTags, std::vector<std::string>{"3-6"});
                 EXPECT_EQ(t.OriginCountryIds, std::vector<std::string>{"dk"});
                 // The stored UTC time keeps its clock reading, 08:00, without conversion to the
                 // device's zone, and the kind is dropped. Code that compares such a date has to
                 // know that it carries no zone.
                 EXPECT_EQ(t.OrlindRelease, host::DateTime(2024, 3, 1, 8));
                 EXPECT_EQ(t.OrlindRelease.Kind(), host::DateTimeKind::Unspecified);
                 // Inside the lambda the assertion ends only this check, which is enough to
                 // protect the index access below.
                 ASSERT_EQ(t.Screenshots.size(), 2u);
                 EXPECT_EQ(t.Screenshots[1].Key, "s2");
                 // An entry nested in a list has no path of its own and receives the reference of
                 // the document that contains it.
                 EXPECT_EQ(t.Screenshots[1].Reference.Path(), "environments/prod/titles/t1");
                 EXPECT_EQ(t.Tags, std::vector<std::string>{"night"});
                 EXPECT_EQ(t.Version, 7);
                 EXPECT_EQ(t.EngineVersion, "1.31");
                 EXPECT_TRUE(t.IsAutoPlay);
                 // If the key were absent, at would throw instead of adding an empty translation
                 // as operator[] would on a map that can be changed.
                 const TranslationData& en = t.Translations->at("en");
                 EXPECT_EQ(en.Title, "Sea");
                 // The cover is nested two levels down, inside a map entry, so this also covers
                 // conversion through a map of records.
                 EXPECT_EQ(en.CoverAsset->Key, "c-en");
                 EXPECT_EQ(en.CoverAsset->SizeBytes, 10);
                 EXPECT_TRUE(en.HasNarration);
                 EXPECT_EQ(en.Description, "D");
                 EXPECT_EQ(en.Publishers, "P");
             }},
            {"unknown fields are ignored",
             {{"extra", 1}, {"Version", "x"}},
             [](const TitleData& t) { EXPECT_EQ(t.Version, 0); }},
            {"a null text is none",
             {{"titleType", nullptr}, {"orientation", nullptr}},
             [](const TitleData& t) {
                 // Null clears the text, whereas a missing orientation keeps the default
                 // "AutoRotation". Both come to the same orientation, since empty text is read as
                 // AutoRotation as well.
                 EXPECT_EQ(t.TitleType, "");
                 EXPECT_EQ(t.Orientation(), host::ScreenOrientation::AutoRotation);
             }},
            {"an integral double is an integer",
             {{"version", {{"$double", 3}}}},
             [](const TitleData& t) { EXPECT_EQ(t.Version, 3); }},
            {"version as text", {{"version", "3"}}, Refused},
            {"version with a fraction", {{"version", 3.5}}, Refused},
            {"version beyond 32 bits", {{"version", 3000000000LL}}, Refused},
            {"a number for a boolean", {{"isAutoPlay", 1}}, Refused},
            {"a text for a list", {{"authors", "A"}}, Refused},
            {"a number in a list of texts", {{"authors", {"A", 1}}}, Refused},
            {"a number for a text", {{"titleType", 5}}, Refused},
            {"a date as text", {{"orlindRelease", "2024-01-01"}}, Refused},
            {"a timestamp that is not a date", {{"orlindRelease", Ts("yesterday")}}, Refused},
            {"a list for the translations", {{"translations", Json::array()}}, Refused},
            {"a text for a translation", {{"translations", {{"en", "Sea"}}}}, Refused},
            {"a text for a size", {{"screenshotReferences", {{{"key", "k"}, {"sizeBytes", "1"}}}}}, Refused},
        });
}

// The enumerator is matched by its exact name: "Latest" is refused for its capital letter, and a
// number is refused even where it might match an enumerator's value.
TEST(RecordConversion, CollectionPageCategory) {
    using Sorting = CollectionPageCategory::SortingBehaviour;
    const std::function<void(const CollectionPageCategory&)> refused;
    RunCases<CollectionPageCategory>(
        "environments/prod/categories/featured",
        {
            {"defaults", Json::object(),
             [](const CollectionPageCategory& c) {
                 // The path supplies Id even when the document has a field called "id". That field
                 // is stored apart, as EmbeddedId.
                 EXPECT_EQ(c.Id, "featured");
                 EXPECT_EQ(c.SortIndex, 0);
                 EXPECT_EQ(c.Sorting, Sorting::none);
                 EXPECT_TRUE(c.TitlesById.empty());
                 // Empty text means that the document named no id of its own, and RuntimeId then
                 // falls back to Id.
                 EXPECT_EQ(c.EmbeddedId, "");
             }},
            {"every field",
             {{"sortIndex", -2},
              {"symbolImageUrl", "u"},
              {"titlesById", {"a", "b", "a"}},
              {"sortingBehaviour", "alphabetical"},
              {"id", "fav"}},
             [](const CollectionPageCategory& c) {
                 // Negative indices are valid and are kept as they are.
                 EXPECT_EQ(c.SortIndex, -2);
                 EXPECT_EQ(c.SymbolImageUrl, "u");
                 // Order and duplicates are preserved, so code that needs each title once has to
                 // remove repeats itself.
                 EXPECT_EQ(c.TitlesById, (std::vector<std::string>{"a", "b", "a"}));
                 EXPECT_EQ(c.Sorting, Sorting::alphabetical);
                 EXPECT_EQ(c.EmbeddedId, "fav");
             }},
            {"an enumerator name in another case", {{"sortingBehaviour", "Latest"}}, refused},
            {"an enumerator that does not exist", {{"sortingBehaviour", "newest"}}, refused},
            {"an enumerator as a number", {{"sortingBehaviour", 1}}, refused},
        });
}

// Both record types require the platform map. An empty map is accepted, but a missing or null one
// refuses the document, so code that receives a record can rely on the map being present.
TEST(RecordConversion, TitleContentMetaDataAndTopBanners) {
    const std::function<void(const TitleContentMetaData&)> refused;
    RunCases<TitleContentMetaData>(
        "environments/prod/assetbundles/t1",
        {
            {"per platform",
             {{"type", "assetbundleSingle"}, {"platform", {{"android", Cdr("t1-a")}, {"ios", Cdr("t1-i")}}}},
             [](const TitleContentMetaData& m) {
                 EXPECT_EQ(m.Id, "t1");
                 EXPECT_EQ(m.Type, TitleContentMetaData::ContentType::assetbundleSingle);
                 // The map's keys are the platform names as written in the document, and each one
                 // leads to its own content reference.
                 EXPECT_EQ(m.Platform->at("android").Key, "t1-a");
                 // As with other timestamps, the UTC reading of 12:00 is kept unchanged.
                 EXPECT_EQ(m.Platform->at("ios").Timestamp, host::DateTime(2024, 1, 15, 12));
             }},
            {"an empty platform map",
             {{"platform", Json::object()}},
             [](const TitleContentMetaData& m) { EXPECT_EQ(m.Type, TitleContentMetaData::ContentType::unknown); }},
            {"no platform map", Json::object(), refused},
            {"a null platform map", {{"platform", nullptr}}, refused},
            {"an unknown content type", {{"type", "bundle"}, {"platform", Json::object()}}, refused},
            {"a list for the platform map", {{"platform", {Cdr("x")}}}, refused},
        });
    // The banner table needs an empty function of its own type, as the one above takes a different
    // record.
    const std::function<void(const TopBannerMetadata&)> refusedBanner;
    RunCases<TopBannerMetadata>(
        "environments/prod/topbanners/b1",
        {
            {"no dates",
             {{"platform", {{"android", Cdr("b1-a")}}}},
             [](const TopBannerMetadata& b) {
                 EXPECT_EQ(b.Id, "b1");
                 // Missing dates become the two ends of the DateTime range, so a banner with no
                 // dates counts as active without a separate test for absence.
                 EXPECT_EQ(b.ActiveFrom.Ticks(), 0);
                 EXPECT_EQ(b.ActiveUntil.Ticks(), host::DateTime::MaxTicks);
             }},
            {"dates",
             {{"activeFrom", Ts("2024-01-01T00:00:00Z")},
              {"activeUntil", Ts("2024-02-01T00:00:00Z")},
              {"platform", Json::object()}},
             [](const TopBannerMetadata& b) { EXPECT_EQ(b.ActiveUntil, host::DateTime(2024, 2, 1)); }},
            {"no platform map", {{"activeFrom", Ts("2024-01-01T00:00:00Z")}}, refusedBanner},
            {"a date as text", {{"activeFrom", "2024-01-01"}, {"platform", Json::object()}}, refusedBanner},
        });
}

// Overrides must be tagged references to a document. Document paths alternate collection and
// document names, so "environments/prod/titles", with three segments, names a collection and is
// refused. Plain text is refused even when the path in it is well formed.
TEST(RecordConversion, EnvironmentUserAndFlag) {
    const std::function<void(const EnvironmentMetadataRoot&)> refused;
    RunCases<EnvironmentMetadataRoot>(
        "environments/dev",
        {
            {"defaults", Json::object(),
             [](const EnvironmentMetadataRoot& e) {
                 EXPECT_EQ(e.Id, "dev");
                 // Without an override the reference is unset, and this has to be asked before its
                 // path is used.
                 EXPECT_FALSE(e.TitlesRefOverrideInternal.IsSet());
                 // Default colours are present before any document is read, so an environment
                 // without settings still provides a full list.
                 EXPECT_EQ(e.CollectionPageSettings.BookTypeColors.size(), 5u);
                 EXPECT_TRUE(e.CollectionPageSettings.ShowTopBannerShadow);
             }},
            {"overrides and settings",
             {{"titlesCollectionDocRefOverride", Ref("environments/prod/titles/t1")},
              {"flagsCollectionDocRefOverride", nullptr},
              {"collectionPageSettings",
               {{"showTopBannerShadow", false},
                {"bookTypeColors",
                 {{{"bookType", "basic"}, {"color", {{"r", 1}, {"g", 0.5}, {"b", {{"$double", 0}}}}}}}}}}},
             [](const EnvironmentMetadataRoot& e) {
                 EXPECT_EQ(e.TitlesRefOverrideInternal.Path(), "environments/prod/titles/t1");
                 // Null counts as no override, just like a missing field, and doesn't refuse the
                 // document.
                 EXPECT_FALSE(e.FlagsRefOverrideInternal.IsSet());
                 EXPECT_FALSE(e.CollectionPageSettings.ShowTopBannerShadow);
                 // A list in the document replaces the five defaults and isn't merged with them:
                 // one entry given, one entry left.
                 ASSERT_EQ(e.CollectionPageSettings.BookTypeColors.size(), 1u);
                 // The components arrive as an integer, a double and a tagged double, and all
                 // become floats. Alpha isn't in the document and comes out as 1. A component of
                 // 1e300 is refused, since a float ends near 3.4e38.
                 EXPECT_EQ(e.CollectionPageSettings.BookTypeColors[0].Color(), (host::Color{1, 0.5f, 0, 1}));
             }},
            {"an override as a text path",
             {{"titlesCollectionDocRefOverride", "environments/prod/titles/t1"}},
             refused},
            {"an override naming a collection",
             {{"titlesCollectionDocRefOverride", Ref("environments/prod/titles")}},
             refused},
            {"an override leaving the database", {{"titlesCollectionDocRefOverride", Ref("../x/y/z")}}, refused},
            {"a colour component as text",
             {{"collectionPageSettings", {{"bookTypeColors", {{{"color", {{"r", "1"}}}}}}}}},
             refused},
            {"a colour component beyond the float range",
             {{"collectionPageSettings", {{"bookTypeColors", {{{"color", {{"r", 1e300}}}}}}}}},
             refused},
        });
    const std::function<void(const FirebaseUser&)> refusedUser;
    RunCases<FirebaseUser>(
        "firebase-users/u1",
        {
            {"no rights unless granted", Json::object(),
             [](const FirebaseUser& u) {
                 EXPECT_EQ(u.Id, "u1");
                 // Developer rights must be off by default, so that a user document without the
                 // field grants nothing. The text "true" isn't taken as a yes either: it refuses
                 // the document.
                 EXPECT_FALSE(u.IsDev);
                 EXPECT_TRUE(u.PersonalCategories.empty());
             }},
            {"personal categories take the user document's identity",
             {{"isDev", true}, {"personalCategories", {{{"id", "mine"}, {"titlesById", {"t1"}}}, Json::object()}}},
             [](const FirebaseUser& u) {
                 EXPECT_TRUE(u.IsDev);
                 // The count is asserted first because the checks below index both entries.
                 ASSERT_EQ(u.PersonalCategories.size(), 2u);
                 EXPECT_EQ(u.PersonalCategories[0]->RuntimeId(), "mine");
                 // The second category is an empty object. With no id of its own it falls back to
                 // the identity of the enclosing user document, "u1", so several such categories
                 // would share one RuntimeId.
                 EXPECT_EQ(u.PersonalCategories[1]->RuntimeId(), "u1");
                 EXPECT_EQ(u.PersonalCategories[1]->Reference.Path(), "firebase-users/u1");
             }},
            {"a text for the developer flag", {{"isDev", "true"}}, refusedUser},
        });
    // Field names are matched by case. "imageTexture" is ignored as unknown, and the flag still
    // converts, only without a picture, so code that uses the record must allow for that.
    RunCases<FlagData>("environments/prod/flags/dk", {
                                                         {"the picture field is ImageTexture",
                                                          {{"ImageTexture", Cdr("flag-dk")}},
                                                          [](const FlagData& f) {
                                                              EXPECT_EQ(f.Id, "dk");
                                                              EXPECT_EQ(f.DataReference->Key, "flag-dk");
                                                          }},
                                                         {"another spelling is an unknown field",
                                                          {{"imageTexture", Cdr("flag-dk")}},
                                                          [](const FlagData& f) { EXPECT_FALSE(f.DataReference); }},
                                                     });
}

// A document that doesn't exist and one that can't be read both give no record, and only the log
// tells them apart.
TEST(RecordConversion, MissingAndMalformedDocumentsGiveNone) {
    host::LogCapture log;
    EXPECT_FALSE(OrlindFirebaseExtensions::ConvertAndValidate<TitleData>(
        DocumentSnapshot::Missing(DocumentReference("environments/prod/titles/gone"))));
    // This count has to be taken before the malformed document is converted, because the same
    // capture would then hold its error too.
    EXPECT_EQ(log.Entries().size(), 0u) << "a missing document is no error";
    EXPECT_FALSE(OrlindFirebaseExtensions::ConvertAndValidate<TitleData>(
        DocumentSnapshot::Malformed(DocumentReference("environments/prod/titles/cut"), "it is not JSON")));
    // The message names the path, which is what identifies the broken document when many are read.
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Conversion failed environments/prod/titles/cut"));
}

} // namespace
