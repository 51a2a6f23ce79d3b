// The offline catalogue files: round trips of the sample catalogue, the conventions of the files, damaged
// files, and a process killed while it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "app/catalogue/cataloguesession/SessionFixture.hpp"
#include "app/catalogue/offline/OfflinePair.hpp"
#include "app/catalogue/offline/TitleJsonSerializer.hpp"
#include "app/codecs/Base64.hpp"
#include "files/Files.hpp"
#include "platform/json/HostileInputs.hpp"
#include "json/JsonLimits.hpp"

namespace {

using namespace Orlind::App;
using Backend::ContentDataReference;
using Backend::TitleContentMetaData;
using Backend::TitleData;
using Json = nlohmann::ordered_json;

// What a reference's hash depends on, and the hash itself.
void ExpectSameReference(const ContentDataReference& a, const ContentDataReference& b, const std::string& where) {
    EXPECT_EQ(a.Key, b.Key) << where;
    EXPECT_EQ(a.SizeBytes, b.SizeBytes) << where;
    // Compares the canonical address and not the raw path text, as "a b.png" and "a%20b.png" are
    // two spellings of one address and must count as equal.
    EXPECT_EQ(a.Path().ToString(), b.Path().ToString()) << where;
    EXPECT_EQ(a.Timestamp.Ticks(), b.Timestamp.Ticks()) << where;
    EXPECT_EQ(a.Hash(), b.Hash()) << where;
}

class OfflineFiles : public sessiontest::SessionTest {
protected:
    std::string Path(const std::string& name) const { return files.File(name); }
    cloudtest::CloudTestFolder files;
};

TEST_F(OfflineFiles, TheSampleCatalogueRoundTripsWithTheSameReferenceHashes) {
    Load();
    auto titles = *Session::TitleMetaData();
    ASSERT_EQ(titles.size(), 5u);
    // A portrait title, a translation without a cover, a title without a release date and a reference
    // without a path take the same way.
    titles[0]->orientation = "Portrait";
    // These two members are not part of the file. They get values here so that the checks further
    // down show that a title read back has false and an empty list instead.
    titles[0]->IsAutoPlay = true;
    titles[0]->AgeTags = {"3-6"};
    titles[1]->OrlindRelease = host::DateTime();
    titles[1]->Screenshots.push_back(ContentDataReference());
    titles[1]->Screenshots.back().Key = "no-path";
    (*titles[2]->Translations)["sv"] = Backend::TranslationData{"Utan omslag", std::nullopt, false, "", ""};
    std::vector<TitleJsonSerializer::ContentPtr> content;
    for (auto& [id, record] : *Session::TitleContentMetaData())
        content.push_back(record);

    TitleJsonSerializer::Serialize(titles, Path("Favorites.json"));
    TitleJsonSerializer::Serialize(content, Path("FavoritesContentMetaData.json"));
    const std::string text = *host::files::ReadAll(Path("Favorites.json"));
    EXPECT_EQ(text.find("gs://"), std::string::npos) << "paths are never plain text";
    EXPECT_EQ(text.find("orlind-samples"), std::string::npos);
    EXPECT_NE(text.find("\n    \"Items\": ["), std::string::npos) << "indented";

    auto read = TitleJsonSerializer::DeserializeTitleData(Path("Favorites.json"));
    // An ASSERT, since the loop indexes both lists with one counter. Titles are matched by
    // position, so the file has to keep the order in which they were given.
    ASSERT_EQ(read.size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        const TitleData& a = *titles[i];
        const TitleData& b = *read[i];
        SCOPED_TRACE(a.Id);
        EXPECT_EQ(b.Id, a.Id);
        EXPECT_EQ(b.HashtagIds, a.HashtagIds);
        EXPECT_EQ(b.TitleType, a.TitleType);
        EXPECT_EQ(b.LegacyId, a.LegacyId);
        EXPECT_EQ(b.Authors, a.Authors);
        EXPECT_EQ(b.Illustrators, a.Illustrators);
        // A missing list is written as an empty array and comes back as an empty list, so both
        // sides are brought to the empty list before they are compared.
        EXPECT_EQ(b.OriginCountryIds.value_or(std::vector<std::string>()),
                  a.OriginCountryIds.value_or(std::vector<std::string>()));
        EXPECT_EQ(b.OrlindRelease.Ticks(), a.OrlindRelease.Ticks());
        EXPECT_EQ(b.Tags, a.Tags);
        EXPECT_EQ(b.Version, a.Version);
        EXPECT_EQ(b.EngineVersion, a.EngineVersion);
        EXPECT_EQ(b.orientation, a.orientation);
        EXPECT_FALSE(b.IsAutoPlay);
        EXPECT_TRUE(b.AgeTags.empty());
        EXPECT_FALSE(b.RuntimeContentMetaData);
        ASSERT_EQ(b.Screenshots.size(), a.Screenshots.size());
        for (size_t s = 0; s < a.Screenshots.size(); ++s)
            ExpectSameReference(a.Screenshots[s], b.Screenshots[s], "screenshot " + std::to_string(s));
        // Counts the translations that have a cover. The size check after the loop compares with
        // this count, so a language the file added by itself would be noticed; for the title with
        // the added sv entry the read map is one smaller.
        size_t covered = 0;
        for (auto& [language, translation] : *a.Translations) {
            if (!translation.CoverAsset) {
                EXPECT_FALSE(b.Translations->count(language)) << language << " has no cover and is left out";
                continue;
            }
            ++covered;
            const auto& other = b.Translations->at(language);
            EXPECT_EQ(other.Title, translation.Title);
            EXPECT_EQ(other.HasNarration, translation.HasNarration);
            EXPECT_EQ(other.Description, translation.Description);
            EXPECT_EQ(other.Publishers, translation.Publishers);
            ExpectSameReference(*translation.CoverAsset, *other.CoverAsset, "cover " + language);
        }
        EXPECT_EQ(b.Translations->size(), covered);
    }
    EXPECT_EQ(read[0]->Orientation(), host::ScreenOrientation::Portrait);
    EXPECT_TRUE(read[1]->OrlindRelease.IsZero()) << "file time 0 stands for no release date";
    EXPECT_EQ(read[1]->Screenshots.back().path, "") << "no path reads back as no path";

    auto bundles = TitleJsonSerializer::DeserializeTitleContentData(Path("FavoritesContentMetaData.json"));
    ASSERT_EQ(bundles.size(), content.size());
    for (auto& record : content) {
        // Found by title id and not by position, because the reader returns a map. Equal sizes
        // together with a lookup of each written platform mean that the two platform sets are the
        // same.
        const auto& other = *bundles.at(record->Id);
        EXPECT_EQ(other.Type, record->Type);
        ASSERT_EQ(other.Platform->size(), record->Platform->size());
        for (auto& [platform, reference] : *record->Platform)
            ExpectSameReference(reference, other.Platform->at(platform), record->Id + " " + platform);
    }
}

TEST_F(OfflineFiles, AddressesWithSpacesOrLettersBeyondAsciiRoundTripPercentEncoded) {
    Load();
    auto titles = *Session::TitleMetaData();
    struct Case {
        const char* written;
        // The second address is already encoded, and its %20 must not turn into %2520. The fourth
        // shows the host in lower case and the query encoded as well. The third literal is split
        // because a hex escape takes in the hex digits that follow, and would swallow the c of
        // cher.
        const char* canonical;
    } cases[] = {
        {"gs://orlind-samples/titles/a b.png", "gs://orlind-samples/titles/a%20b.png"},
        {"gs://orlind-samples/titles/a%20b.png", "gs://orlind-samples/titles/a%20b.png"},
        {"gs://orlind-samples/B\xc3\xbc"
         "cher/\xc3\xb6.png",
         "gs://orlind-samples/B%C3%BCcher/%C3%B6.png"},
        {"https://Example.org/x y.png?q=\xc3\xa4", "https://example.org/x%20y.png?q=%C3%A4"},
    };
    titles[0]->Screenshots.clear();
    for (const Case& c : cases) {
        ContentDataReference r;
        r.Key = "shots/" + std::to_string(titles[0]->Screenshots.size());
        r.path = c.written;
        r.SizeBytes = 10;
        ASSERT_EQ(r.Path().ToString(), c.canonical);
        titles[0]->Screenshots.push_back(r);
    }
    host::LogCapture log;
    TitleJsonSerializer::Serialize({titles[0]}, Path("Favorites.json"));
    EXPECT_FALSE(log.Contains(host::LogLevel::Warning, "is not a URI")) << log.Dump();
    auto read = TitleJsonSerializer::DeserializeTitleData(Path("Favorites.json"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Screenshots.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].written);
        // The raw path field comes back in canonical form: "a b.png" was written, "a%20b.png" is
        // read. The comparison after it holds all the same, since it uses Path() and the hash.
        EXPECT_EQ(read[0]->Screenshots[i].path, cases[i].canonical);
        ExpectSameReference(titles[0]->Screenshots[i], read[0]->Screenshots[i], "screenshot");
    }
}

TEST_F(OfflineFiles, FileConventions) {
    // No items.
    TitleJsonSerializer::Serialize(std::vector<TitleJsonSerializer::TitlePtr>{}, Path("empty.json"));
    EXPECT_EQ(Json::parse(*host::files::ReadAll(Path("empty.json"))), Json({{"Items", Json::array()}}));
    EXPECT_TRUE(TitleJsonSerializer::DeserializeTitleData(Path("empty.json")).empty());

    // A missing file is created empty by the first read; an empty file holds no items.
    EXPECT_TRUE(TitleJsonSerializer::DeserializeTitleContentData(Path("missing.json")).empty());
    // The result must be an existing file with no text, not a missing value. Zero bytes are not
    // valid JSON, so the reader has to treat that file apart from a damaged one.
    EXPECT_EQ(host::files::ReadAll(Path("missing.json")), std::string());

    // Every member, in order; the path is the Base64 of the scrambled canonical address; dates are file times.
    TitleData title;
    title.Id = "t";
    // Midnight UTC on this date is 1715731200 seconds after 1970; with the 11644473600 seconds
    // from 1601 to 1970 that is 13360204800, and in steps of 100 ns 133602048000000000, the file
    // time expected below.
    title.OrlindRelease = host::DateTime(2024, 5, 15, 0, 0, 0, host::DateTimeKind::Utc);
    ContentDataReference shot;
    shot.Key = "k";
    // The canonical form has a lower-case scheme and host, no default port 443 and a slash as the
    // path, which gives the address scrambled below.
    shot.path = "HTTPS://Example.org:443";
    shot.SizeBytes = 5'000'000'000;
    title.Screenshots = {shot};
    Json item = ToJsonValue(TitleJsonSerializer::ToObject(title));
    // The JSON type keeps members in the order of insertion, so this list checks the order as well
    // as the names.
    std::vector<std::string> names;
    for (auto& [name, value] : item.items())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Id", "HashtagIds", "TitleType", "LegacyId", "Authors", "Illustrators",
                                               "OriginCountryIds", "OrlindRelease", "Screenshots", "Tags", "Version",
                                               "EngineVersion", "Translations", "Orientation"}));
    EXPECT_EQ(item["OrlindRelease"], Json({{"value", 133602048000000000LL}}));
    std::string scrambled = "https://example.org/";
    // Scrambles as the writer does: each byte is combined with the constant by XOR, which undoes
    // itself when applied again. The operation promotes to int, hence the cast back to char.
    for (char& c : scrambled)
        c = static_cast<char>(c ^ TitleJsonSerializer::xorConstant);
    EXPECT_EQ(item["Screenshots"][0]["Path"], Base64::Encode(scrambled));
    EXPECT_EQ(item["Screenshots"][0]["SizeBytes"], 5'000'000'000);
    EXPECT_EQ(item["OriginCountryIds"], Json::array());

    // A date marked local is converted to UTC; a file without the orientation reads as automatic.
    host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc), 2 * 3600);
    // The clock is two hours (7200 seconds) ahead of UTC, so 02:00 local is 00:00 UTC and gives
    // the same file time as above.
    host::DateTime local(2024, 5, 15, 2, 0, 0, host::DateTimeKind::Local);
    EXPECT_EQ(JsonDateTime::FromDateTime(local).value, 133602048000000000LL);
    item.erase("Orientation");
    files.Write("old.json", Json({{"Items", {item}}}).dump());
    auto old = TitleJsonSerializer::DeserializeTitleData(Path("old.json"));
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0]->orientation, "AutoRotation");
    EXPECT_EQ(old[0]->Screenshots[0].path, "https://example.org/");
}

TEST(Base64, EncodesAndRefusesWhatIsNotCanonical) {
    // The lengths from 0 to 6 bytes go through the three remainders on division by 3, and so
    // through no, one and two padding characters.
    for (std::string bytes : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "\xff\x00\x80"})
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
    EXPECT_EQ(Base64::Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64::Encode("fo"), "Zm8=");
    // Zm9= has the right length, but its last digit 9 is 61, binary 111101, and the two low bits
    // carry no data and must be zero; Zm8= ends in 60, binary 111100, and is accepted. Zm9vYmF=
    // and Zh== fail on their spare bits too. The rest have a wrong length, a foreign character or
    // misplaced padding.
    for (const char* bad : {"Zm9", "Zm9v YmFy", "Zm=v", "Zm8==", "Zm9=", "Zm9vYmF=", "Zm*v", "====", "Zh=="})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

// A damaged file is refused with an error that names the file and the fault, and stays as it was.
TEST_F(OfflineFiles, DamagedFilesAreRefusedWithAClearErrorAndKept) {
    TitleData title;
    title.Id = "t";
    ContentDataReference shot;
    shot.Key = "k";
    shot.path = "gs://b/p.png";
    title.Screenshots = {shot};
    title.Translations.emplace();
    (*title.Translations)["en"] = Backend::TranslationData{"T", shot, false, "", ""};
    const Json good = ToJsonValue(TitleJsonSerializer::ToObject(title));
    auto scrambled = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(c ^ TitleJsonSerializer::xorConstant);
        return Base64::Encode(text);
    };
    // A case built with this differs from a good file in one place, so the refusal can come from
    // that change alone.
    auto with = [&](const std::function<void(Json&)>& change) {
        Json item = good;
        change(item);
        return Json({{"Items", {item}}}).dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The version 4294967296 is 2 to the power of 32: cut to 32 bits it would become 0 and pass
    // for a real version, so the range has to be checked before the conversion.
    std::vector<Case> cases = {
        {"cut short", with([](Json&) {}).substr(0, 60), "syntax error"},
        {"not an object", "[1]", "not a JSON object"},
        {"no items", "{}", "the member Items is missing"},
        {"items not an array", R"({"Items": {}})", "Items is not an array"},
        {"a member missing", with([](Json& i) { i.erase("Tags"); }), "Items[0] has no member Tags"},
        {"a member of the wrong type", with([](Json& i) { i["Version"] = "1"; }),
         "Items[0].Version is not of the member's type"},
        {"a version beyond 32 bits", with([](Json& i) { i["Version"] = 4294967296LL; }),
         "Items[0].Version is out of range"},
        {"a list holding a number", with([](Json& i) { i["Tags"] = {1}; }), "Items[0].Tags holds a value"},
        {"a path that is not Base64", with([](Json& i) { i["Screenshots"][0]["Path"] = "gs://b/p.png"; }),
         "Items[0].Screenshots[0].Path is not Base64"},
        {"a path that is no URI", with([&](Json& i) { i["Screenshots"][0]["Path"] = scrambled("no uri"); }),
         "Items[0].Screenshots[0].Path does not decode to a URI"},
        {"a path that is not UTF-8", with([&](Json& i) { i["Screenshots"][0]["Path"] = scrambled("gs://\xff"); }),
         "does not decode to UTF-8 text"},
        {"a negative file time", with([](Json& i) { i["OrlindRelease"]["value"] = -1; }),
         "Items[0].OrlindRelease is out of range"},
        {"a file time past the last date",
         with([](Json& i) { i["Translations"][0]["Value"]["CoverAsset"]["Timestamp"]["value"] = INT64_MAX; }),
         "Items[0].Translations[0].Value.CoverAsset.Timestamp is out of range"},
        {"a language given twice", with([](Json& i) { i["Translations"].push_back(i["Translations"][0]); }),
         "Items[0].Translations[1] repeats the language en"},
        {"deep nesting", R"({"Items": )" + hostile::DeepArrays(100000) + "}", "nest"},
        {"a huge number", with([](Json& i) { i["Version"] = 1e300; }), "out of range"},
        {"text that is not UTF-8", "{\"Items\": [{\"Id\": \"\xc3\x28\"}]}", "UTF-8"},
    };
    // These entries have no message of their own: find with an empty string returns 0, so the file
    // name is what is checked in the error.
    for (const auto& input : hostile::Values())
        cases.push_back({input.name, R"({"Items": [)" + input.json + "]}", ""});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.Write("Favorites.json", c.text);
        // Exceptions of the JSON library derive from std::exception and not from
        // std::runtime_error. One that left the reader untranslated would pass this handler and
        // end the test as a failure.
        try {
            TitleJsonSerializer::DeserializeTitleData(Path("Favorites.json"));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(Path("Favorites.json")), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(host::files::ReadAll(Path("Favorites.json")), c.text) << "the file is kept";
    }

    // A file beyond the size limit and a link are refused before they are read.
    files.Write("big.json", hostile::OfSize(host::json_limits::OfflineCatalogue.maxBytes + 1));
    // The target is a valid file, so the link is refused for being a link and not for its content.
    files.Write("target.json", R"({"Items": []})");
    std::filesystem::create_symlink(Path("target.json"), Path("link.json"));
    for (auto [name, error] :
         {std::pair{"big.json", "is larger than"}, std::pair{"link.json", "is not a regular file"}})
        try {
            TitleJsonSerializer::DeserializeTitleData(Path(name));
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }

    // Bundle metadata: an id or a platform given twice, a type that names nothing.
    Json bundle = {{"Id", "t"}, {"Type", 1}, {"Platform", {{{"Key", "android"}, {"Value", good["Screenshots"][0]}}}}};
    auto content = [](const Json& items) { return Json({{"Items", items}}).dump(); };
    Json twoPlatforms = bundle;
    twoPlatforms["Platform"].push_back(bundle["Platform"][0]);
    Json badType = bundle;
    badType["Type"] = 7;
    for (auto& [text, error] : std::vector<std::pair<std::string, std::string>>{
             {content(Json::array({bundle, bundle})), "Items[1] repeats the title id t"},
             {content(Json::array({twoPlatforms})), "Items[0].Platform[1] repeats the platform android"},
             {content(Json::array({badType})), "Items[0].Type is 7, which names no content type"}}) {
        files.Write("content.json", text);
        try {
            TitleJsonSerializer::DeserializeTitleContentData(Path("content.json"));
            ADD_FAILURE() << error;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

// A process killed while it rewrites the file leaves the old or the new file, never a part of one.
TEST_F(OfflineFiles, AProcessKilledDuringAWriteLeavesTheOldOrTheNewFile) {
    Load();
    const auto all = *Session::TitleMetaData();
    // a has the first two titles and b the other three. They have no id in common, so a file made
    // of parts of both could not pass for either.
    const std::vector<TitleJsonSerializer::TitlePtr> a(all.begin(), all.begin() + 2), b(all.begin() + 2, all.end());
    const std::string file = Path("Favorites.json");
    for (int round = 0; round < 5; ++round) {
        TitleJsonSerializer::Serialize(a, file);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        // The child stays in its loop until the signal ends it, so it never returns into the test
        // framework, where it would run the remaining tests a second time.
        if (pid == 0) {
            ::close(pipeFds[0]);
            // Rewrites the file without end, telling the parent once the first rewrite is under way.
            for (long i = 0;; ++i) {
                // At i == 1 the rewrite with b has returned and the one with a is about to begin,
                // so the kill is likely to fall into a rewrite. The (void)! drops the result,
                // which the compiler may warn about otherwise.
                if (i == 1)
                    (void)!::write(pipeFds[1], "x", 1);
                TitleJsonSerializer::Serialize(i % 2 ? a : b, file);
            }
        }
        ::close(pipeFds[1]);
        char byte;
        // Blocks until the child has reported. The parent has closed its own write end, so a child
        // that died early would give end of file, a return of 0, and not a wait without end.
        ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipeFds[0]);
        // The child must have died by the signal; it has been waited for, so nothing writes to the
        // file while it is read.
        ASSERT_TRUE(WIFSIGNALED(status));
        auto read = TitleJsonSerializer::DeserializeTitleData(file);
        std::vector<std::string> ids;
        for (auto& t : read)
            ids.push_back(t->Id);
        EXPECT_TRUE(ids == Ids(a) || ids == Ids(b)) << "round " << round << ": " << ids.size() << " titles";
    }
}

// The two files are one pair: whatever state a kill leaves between the writes of the two files, a reader
// finds both files of one write, and files of two writes are refused, never read as one catalogue.
TEST_F(OfflineFiles, APairCutShortByAKillIsReadAsTheOldPairOrTheNewOneNeverOneOfEach) {
    Load();
    const auto all = *Session::TitleMetaData();
    auto contentOf = [](const std::vector<TitleJsonSerializer::TitlePtr>& titles) {
        std::vector<TitleJsonSerializer::ContentPtr> content;
        for (auto& t : titles)
            content.push_back(Session::TitleContentMetaData()->at(t->Id));
        return content;
    };
    const std::vector<TitleJsonSerializer::TitlePtr> a(all.begin(), all.begin() + 2), b(all.begin() + 2, all.end());
    const std::string favourites = Path("Favorites.json"), content = Path("FavoritesContentMetaData.json"),
                      pending = favourites + OfflinePair::PendingSuffix;
    const OfflinePair pair(favourites, content);
    // Writes a real pair and keeps the exact bytes of both files, so the cases below can put
    // together the states between two writes.
    auto texts = [&](const std::vector<TitleJsonSerializer::TitlePtr>& titles) {
        pair.Write(titles, contentOf(titles));
        return std::pair{*host::files::ReadAll(favourites), *host::files::ReadAll(content)};
    };
    const auto [oldFavourites, oldContent] = texts(a);
    const auto [newFavourites, newContent] = texts(b);
    // A write stamps both files with one Generation, and the next write uses another. That is how
    // the reader can tell which files belong together.
    EXPECT_NE(Json::parse(newFavourites)["Generation"], Json::parse(oldFavourites)["Generation"]);
    EXPECT_EQ(Json::parse(newFavourites)["Generation"], Json::parse(newContent)["Generation"]);

    // The states follow the order of a write: the new favourites go to the pending file, then the
    // content file is replaced, then the favourites file. A pending file cut at 99 characters, or
    // a whole one beside the old content, is dropped and the old pair stands. Once the content is
    // new, its Generation fits the pending favourites and the write is completed from them.
    // Without a pending file nothing can mend two different generations.
    struct Case {
        const char* name;
        std::string favourites, content;
        std::optional<std::string> pending;
        std::vector<std::string> ids; // empty: refused
    } cases[] = {
        {"killed while the favourites were written", oldFavourites, oldContent, newFavourites.substr(0, 99), Ids(a)},
        {"killed before the content file was replaced", oldFavourites, oldContent, newFavourites, Ids(a)},
        {"killed before the favourites file was replaced", oldFavourites, newContent, newFavourites, Ids(b)},
        {"a whole write", newFavourites, newContent, std::nullopt, Ids(b)},
        {"files of two writes", oldFavourites, newContent, std::nullopt, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.Write("Favorites.json", c.favourites);
        files.Write("FavoritesContentMetaData.json", c.content);
        std::filesystem::remove(pending);
        // The name is spelled out here and built from PendingSuffix above; both have to be the
        // same file for the reader to find it.
        if (c.pending)
            files.Write("Favorites.json.next", *c.pending);
        try {
            auto read = pair.Read();
            EXPECT_EQ(Ids(read.titles), c.ids);
            std::vector<std::string> contentIds;
            for (auto& [id, record] : read.content)
                contentIds.push_back(id);
            std::sort(contentIds.begin(), contentIds.end());
            auto expected = c.ids;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(contentIds, expected);
            EXPECT_FALSE(std::filesystem::exists(pending)) << "settled";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.ids.empty()) << e.what();
            EXPECT_NE(std::string(e.what()).find("are not of one write"), std::string::npos) << e.what();
        }
    }
    // The next write after any of them makes a whole pair again.
    pair.Write(a, contentOf(a));
    // The write above met the refused mixture of the last case, so it must not need a readable
    // pair to start from.
    EXPECT_EQ(Ids(pair.Read().titles), Ids(a));
}

} // namespace
