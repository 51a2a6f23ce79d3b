/*
 * Checks how engine versions are parsed, ordered and printed, and how book metadata is read from
 * JSON and written back. The two meet in the minimum version of a title, which is compared with
 * the engine's own by major and minor number. Reading has two levels of failure: text whose root
 * is not an object throws, while a field of the wrong kind is logged and keeps its default.
 */
#include <gtest/gtest.h>

#include "engine/metadata/BookMetadata.hpp"
#include "engine/metadata/Version.hpp"
#include "log/Log.hpp"

using Wendle::Engine::BookMetadata;
using Wendle::Engine::Version;
using EV = BookMetadata::EngineVersion;

// Major is what stands before the first dot and minor what follows it up to the next, each read on
// its own: a part that is no number or overflows an int gives 0 and leaves the other intact, as in
// "99999999999.1". Without a dot nothing is read, so "2" is 0.0 and not 2.0.
TEST(EngineVersion, ParsesText) {
    struct Case {
        const char* text;
        int major, minor;
    } cases[] = {
        {"1.33.20", 1, 33},
        {"2", 0, 0},
        {"x.5", 0, 5},
        {"", 0, 0},
        {"1.9", 1, 9},
        {" 1 . 10 ", 1, 10},
        {"+2.-3", 2, -3},
        {"1.", 1, 0},
        {".7", 0, 7},
        {"99999999999.1", 0, 1},
        {"-2147483648.2147483647", -2147483648, 2147483647},
        {"0x1.2", 0, 2},
    };
    for (auto& c : cases) {
        EV v{std::string_view(c.text)};
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
    }
}

// Minor counts as a number, so 1.9 comes before 1.10, which a comparison of texts would reverse.
TEST(EngineVersion, ComparesByNumbers) {
    EXPECT_LT(EV(1, 9), EV(1, 10));
    EXPECT_GT(EV(2, 0), EV(1, 99));
    EXPECT_EQ(EV(1, 9).CompareTo(EV(1, 10)), -1);
    EXPECT_EQ(EV(1, 10).CompareTo(EV(1, 10)), 0);
    EXPECT_EQ(EV(3, 0).CompareTo(EV(1, 10)), 1);
    EXPECT_TRUE(EV(1, 2) <= EV(1, 2));
    EXPECT_TRUE(EV(1, 2) >= EV(1, 2));
    EXPECT_NE(EV(1, 2), EV(2, 1));
    EXPECT_EQ(EV::Max(EV(0, 19), EV(0, 27)), EV(0, 27));
    EXPECT_EQ(EV(1, 33).ToString(), "1.33");
    EXPECT_EQ(EV(1, 33).Hash(), (1 * 397) ^ 33);
    // The product wraps modulo 2^32, here to 2147483251; the expected value is computed unsigned
    // because signed overflow is undefined in C++.
    EXPECT_EQ(EV(2147483647, 0).Hash(), static_cast<int32_t>(2147483647u * 397u));
    // A title is accepted when its engine version is at most the engine's short version.
    EXPECT_TRUE(EV("1.33.99") <= EV(Version::GetShortVersionString()));
    // The third number takes no part: 1.33.99 above equals 1.33.20, while a minor of 34 already
    // exceeds the engine's 33.
    EXPECT_FALSE(EV("1.34") <= EV(Version::GetShortVersionString()));
}

TEST(Version, Texts) {
    EXPECT_EQ(Version::GetShortVersionString(), "1.33.20");
    EXPECT_EQ(Version::GetVersionString(), "Engine 1.33.20 (95ff24b)");
}

TEST(BookMetadata, DefaultsAndFieldsFromJson) {
    auto empty = BookMetadata::FromJson("{}");
    EXPECT_EQ(empty.version, "0");
    EXPECT_EQ(empty.stage, "dev");
    EXPECT_EQ(empty.titleType, "naked");
    EXPECT_EQ(empty.desiredOrientation, BookMetadata::DesiredOrientation::Auto);
    EXPECT_FALSE(empty.support.has_value());
    EXPECT_EQ(empty.minimumEngineVersion, EV(0, 0));

    auto m = BookMetadata::FromJson(R"({"id": "t1", "isSilent": true, "minimumEngineVersion": {"major": 1, "minor": 28},
        "support": {"android": "8"}, "desiredOrientation": 1, "seriesVolumeNumber": 3,
        "translations": [{"language": "en", "title": "Hello", "assetBundlesTotalSizeMB": 5000000000,
                          "hasNarration": true, "assetBundles": ["a", "b"]}]})");
    EXPECT_EQ(m.id, "t1");
    EXPECT_TRUE(m.isSilent);
    EXPECT_EQ(m.minimumEngineVersion, EV(1, 28));
    ASSERT_TRUE(m.support.has_value());
    EXPECT_EQ(m.support->android, "8");
    EXPECT_EQ(m.desiredOrientation, BookMetadata::DesiredOrientation::Landscape);
    ASSERT_EQ(m.translations.size(), 1u);
    // Five billion does not fit in 32 bits, so the size has to stay a 64-bit integer all the way
    // from the parser.
    EXPECT_EQ(m.translations[0].assetBundlesTotalSizeMB, 5000000000LL);
    EXPECT_EQ(m.translations[0].assetBundles, (std::vector<std::string>{"a", "b"}));
    // Compared as text, so key order and number format must also survive the second trip.
    EXPECT_EQ(BookMetadata::FromJson(m.ToJson()).ToJson(), m.ToJson());
}

TEST(BookMetadata, BadInputIsRefusedOrLoggedNeverFatal) {
    EXPECT_THROW(BookMetadata::FromJson("not json"), std::runtime_error);
    // Valid JSON, but the root has to be an object.
    EXPECT_THROW(BookMetadata::FromJson("[1]"), std::runtime_error);
    host::LogCapture log;
    auto m = BookMetadata::FromJson(R"({"isSilent": "yes", "seriesVolumeNumber": 1.5, "id": "ok"})");
    EXPECT_FALSE(m.isSilent);
    EXPECT_EQ(m.seriesVolumeNumber, 0);
    EXPECT_EQ(m.id, "ok");
    // One error for each bad field: 1.5 is refused and not cut down to 1.
    EXPECT_EQ(log.Count(host::LogLevel::Error), 2u) << log.Dump();
    EXPECT_TRUE(log.Contains("field 'isSilent'"));
}

TEST(BookMetadata, AnOrientationWritesBackAsItWasReadOrIsRefused) {
    using O = BookMetadata::DesiredOrientation;
    struct Case {
        const char* json;
        O expected;
        bool refused;
    };
    for (const Case& c : {Case{"0", O::Portrait, false}, Case{"1", O::Landscape, false}, Case{"2", O::Auto, false},
                          Case{R"("Portrait")", O::Portrait, false}, Case{R"("Landscape")", O::Landscape, false},
                          Case{"3", O::Auto, true}, Case{"-1", O::Auto, true}, Case{"2147483647", O::Auto, true},
                          Case{R"("Sideways")", O::Auto, true}}) {
        SCOPED_TRACE(c.json);
        host::LogCapture log;
        auto read = BookMetadata::FromJson(std::string(R"({"desiredOrientation": )") + c.json + "}");
        EXPECT_EQ(read.desiredOrientation, c.expected);
        // A refused value ends as Auto, just as a valid 2 does, so only the logged error tells
        // them apart.
        EXPECT_EQ(log.Count(host::LogLevel::Error), c.refused ? 1u : 0u) << log.Dump();
        EXPECT_TRUE(!c.refused || log.Contains("field 'desiredOrientation'")) << log.Dump();
        // A fresh capture, so that the error from a refused input is not counted against the value
        // written back.
        host::LogCapture again;
        EXPECT_EQ(BookMetadata::FromJson(read.ToJson()).desiredOrientation, c.expected);
        EXPECT_EQ(again.Count(host::LogLevel::Error), 0u) << "what is written reads back: " << again.Dump();
    }
}
