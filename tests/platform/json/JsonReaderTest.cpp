/*
 * Checks the path from JSON text to typed fields. The reader turns text into a tree or, through
 * events, into a tape, and refuses what breaks a format's size and depth limits, number range,
 * UTF-8 or unique names. FieldDecode then converts one value to a C++ type under a set of rules,
 * and FieldVisitor applies that to the named fields of a struct in either direction. Tree and tape
 * must agree, so the decoding tests run each text through both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/json/HostileInputs.hpp"
#include "registry/FieldCodec.hpp"
#include "registry/FieldVisitor.hpp"
#include "json/JsonReader.hpp"
#include "json/JsonTape.hpp"
#include "json/Utf8.hpp"

namespace {

using host::FieldDecode;
using host::FieldFault;
using host::Json;

// The format's name as messages show it, then the most bytes and the deepest nesting it allows.
constexpr host::JsonLimits kSmall{"test file", 1024, 4};

// Gives an empty string when the text is read, so a case that is wrongly accepted fails the prefix
// check of its caller.
std::string ErrorOf(std::string_view text, const host::JsonLimits& limits = kSmall) {
    auto read = host::TryReadJson(text, limits, "t.json");
    return read ? "" : read.error;
}

TEST(JsonReader, RefusesWhatTheFormatCannotHoldNamingTheFileAndPlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The places can be counted by hand: the fifth '[' is the first beyond 4 levels, hence column
    // 5; the second '{' of the trailing text is the fourth character; and the cut-off object has 6
    // characters, so its end is reported at column 7. The expected texts are fragments, searched
    // for inside the whole message.
    const Case cases[] = {
        {"syntax", "{\"a\": ", "[json.exception.parse_error.101] parse error at line 1, column 7"},
        {"deeper than the limit", "[[[[[1]]]]]", "the values nest deeper than 4 levels (at line 1, column 5)"},
        {"beyond the size", hostile::OfSize(1025), "it has 1025 bytes, more than the 1024 a test file may have"},
        {"1e999", "[1,\n 1e999]", "the number 1e999 is beyond the range of a double (at line 2, column"},
        {"-1e999", "-1e999", "the number -1e999 is beyond the range of a double"},
        {"bad UTF-8 in a key", "{\"\xff\": 1}", "ill-formed UTF-8 byte; last read: '\"\\xff'"},
        {"bad UTF-8 in a value", "[\"\xed\xa0\x80\"]", "ill-formed UTF-8 byte"},
        {"a name twice", "{\"a\": 1, \"b\": 2, \"a\": 3}", "the member 'a' is given twice"},
        {"trailing text", "{} {}", "parse error at line 1, column 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = ErrorOf(c.text);
        EXPECT_TRUE(error.starts_with("The test file 't.json' is not readable: ")) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(JsonReader, ReadsObjectsInOrderAndRefusesARepeatedNameInLargeObjectsToo) {
    Json j = host::ReadJson(R"({"z": 1, "a": [true, null, "x"], "m": {"k": -2, "u": 18446744073709551615}})", kSmall,
                            "t.json");
    EXPECT_EQ(j.dump(), R"({"z":1,"a":[true,null,"x"],"m":{"k":-2,"u":18446744073709551615}})");
    // The 50,000 keys need far more than the 1024 bytes of kSmall; 16 << 20 gives 16 MiB.
    host::JsonLimits roomy{"test file", 16 << 20, 8};
    std::string many = hostile::ManyKeys(50000);
    EXPECT_EQ(host::ReadJson(many, roomy, "t.json").size(), 50000u);
    // Overwrites the closing brace with a comma, so that the last key, k49999, can be added a
    // second time.
    many.back() = ',';
    many += "\"k49999\": 0}";
    EXPECT_NE(ErrorOf(many, roomy).find("the member 'k49999' is given twice"), std::string::npos);
}

TEST(JsonReader, EveryHostileValueIsRefusedOrReadWithinTheFormatsLimits) {
    for (const auto* limits :
         {&host::json_limits::SceneFile, &host::json_limits::Prefs, &host::json_limits::SavedState,
          &host::json_limits::BookMetadata, &host::json_limits::CloudDocument, &host::json_limits::CloudSettings,
          &host::json_limits::UsersFile, &host::json_limits::RemoteConfig, &host::json_limits::RemoteConfigValue}) {
        SCOPED_TRACE(limits->format);
        for (const auto& input : hostile::Values()) {
            SCOPED_TRACE(input.name);
            // The brackets add two bytes and one level, so a value that is read here must itself
            // be smaller than maxBytes.
            auto read = host::TryReadJson("[" + input.json + "]", *limits, "t.json");
            bool fits = input.json.size() < limits->maxBytes;
            if (read) {
                // Only what fits the limits is read: shallow values of finite numbers and UTF-8 text.
                EXPECT_TRUE(fits);
                // Of the values that open with a bracket or brace, just the flat object of many
                // keys may be read; its text starts with the key k0, which tells it from the deep
                // nests and the bad key.
                EXPECT_TRUE((input.json[0] != '[' && input.json[0] != '{') || input.json.starts_with("{\"k0\""));
            }
        }
        EXPECT_FALSE(host::TryReadJson(hostile::OfSize(limits->maxBytes + 1), *limits, "t.json"));
        // The depth limit is inclusive: exactly maxDepth arrays are read, and one more is refused.
        // The size check above likewise goes one byte past its limit.
        EXPECT_TRUE(host::TryReadJson(hostile::DeepArrays(static_cast<int>(limits->maxDepth)), *limits, "t.json"));
        EXPECT_FALSE(host::TryReadJson(hostile::DeepArrays(static_cast<int>(limits->maxDepth) + 1), *limits, "t.json"));
    }
}

TEST(Utf8, TellsWellFormedTextFromEveryKindOfBadSequence) {
    for (const char* good : {"", "plain", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(host::IsValidUtf8(good)) << host::QuoteForMessage(good);
    // Among these are a continuation byte without a lead, sequences cut short, overlong forms, an
    // encoded surrogate and a code point just past U+10FFFF, the last one the good list ends with.
    for (const char* bad : {"\xff", "\x80", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xf8\x88\x80\x80\x80", "a\xe2\x82"})
        EXPECT_FALSE(host::IsValidUtf8(bad)) << host::QuoteForMessage(bad);
    EXPECT_EQ(host::QuoteForMessage("a\xff\n", 80), "a\\xff\\x0a");
    EXPECT_EQ(host::QuoteForMessage("abcdef", 3), "abc...");
}

enum class Mood { Calm, Wild };
} // namespace
// The unnamed namespace is closed around this line so that the names are declared at global scope;
// Mood can still be named there because its members are visible in the enclosing scope.
HOST_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Wild, "Wild"});
namespace {

// A value laid out in a tape by the reader.
struct Taped {
    // The value is looked up in this tape, so both are kept in one object and the tape lives as
    // long as the value that is read from it.
    host::JsonTape tape;
    host::TapeValue value;
    Taped(std::string_view text, const host::JsonLimits& limits = kSmall) {
        host::JsonTapeBuilder builder(tape);
        host::ReadJsonEvents(text, limits, "t.json", builder);
        value = tape.At(builder.Take());
    }
};

// Decodes the text from a Json, and checks that the same text in a tape decodes the same.
template <class T> FieldFault Decode(const char* text, T& out, const host::FieldRules& rules = host::HostFileRules) {
    // Both decodes start from the same value, so comparing the results also shows that a refused
    // text leaves the two targets alike. The temporary Taped lasts until the end of the decoding
    // statement, long enough for its value to be used.
    T fromTape = out;
    FieldFault tapeFault = FieldDecode(Taped(text).value, fromTape, rules);
    FieldFault fault = FieldDecode(Json::parse(text), out, rules);
    EXPECT_EQ(tapeFault, fault) << "from a tape";
    EXPECT_EQ(fromTape, out) << "from a tape";
    return fault;
}

TEST(JsonTape, HoldsWhatTheReaderReadsAndRefusesARepeatedNameAsTheTreeDoes) {
    const char* text =
        R"({"z": 1, "a": [true, null, "x", [], {}], "m": {"k": -2, "u": 18446744073709551615, "d": 0.5}})";
    Taped taped(text);
    EXPECT_EQ(taped.value.ToJson().dump(), host::ReadJson(text, kSmall, "t.json").dump());
    EXPECT_EQ(taped.value.size(), 3u);
    EXPECT_EQ(taped.value.find("a")->size(), 5u);
    EXPECT_EQ((*taped.value.find("a"))[2].text(), "x");
    EXPECT_EQ(taped.value.find("m")->find("u")->get<uint64_t>(), 18446744073709551615u);
    // The name k exists only inside m; find looks at the value's own members and does not descend.
    EXPECT_FALSE(taped.value.find("k"));
    EXPECT_STREQ((*taped.value.find("a"))[3].type_name(), "array");
    // A repeated name among few members and among many (where a hash set finds it).
    host::JsonLimits roomy{"test file", 16 << 20, 8};
    std::string many = hostile::ManyKeys(50000);
    EXPECT_EQ(Taped(many, roomy).value.size(), 50000u);
    many.back() = ',';
    many += "\"k49999\": 0}";
    // In the first text the inner a belongs to another object and is no repeat; the third member
    // is.
    for (const auto& [repeated, name] :
         {std::pair<std::string, const char*>{"[{\"a\": 1, \"b\": {\"a\": 2}, \"a\": 3}]", "a"}, {many, "k49999"}}) {
        SCOPED_TRACE(name);
        try {
            Taped read(repeated, roomy);
            ADD_FAILURE() << "read";
        } catch (const host::JsonReadError& e) {
            EXPECT_NE(std::string(e.what()).find("the member '" + std::string(name) + "' is given twice"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(FieldCodec, IntegersOfEveryWidthTakeExactlyTheirRange) {
    struct Case {
        const char* json;
        FieldFault int32, int64, uint64;
    };
    // A number outside the type's range and a value of the wrong kind are separate faults. A
    // double with no fraction counts as an integer, so 3.0 is read while 2.5 is a wrong type, and
    // -2^63 passes for int64 because a double holds it exactly.
    const FieldFault ok = FieldFault::None, range = FieldFault::OutOfRange, type = FieldFault::WrongType;
    const Case cases[] = {
        {"2147483647", ok, ok, ok},
        {"2147483648", range, ok, ok},
        {"-2147483649", range, ok, range},
        {"9223372036854775807", range, ok, ok},
        {"9223372036854775808", range, range, ok},       // 2^63
        {"9223372036854775808.0", range, range, ok},     // 2^63 as a double: refused, never converted
        {"-9223372036854775808.0", range, ok, range},    // -2^63 is in range
        {"18446744073709551616.0", range, range, range}, // 2^64
        {"1e300", range, range, range},
        {"3.0", ok, ok, ok},
        {"2.5", type, type, type},
        {"\"7\"", type, type, type},
        {"true", type, type, type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        int32_t a = 1;
        int64_t b = 1;
        uint64_t u = 1;
        EXPECT_EQ(Decode(c.json, a), c.int32);
        EXPECT_EQ(Decode(c.json, b), c.int64);
        EXPECT_EQ(Decode(c.json, u), c.uint64);
        if (c.int64 != ok) {
            EXPECT_EQ(b, 1) << "left as it was";
        }
    }
}

TEST(FieldCodec, FloatsEnumsAndTextFollowTheFormatsRules) {
    float f = 1;
    // The largest float is about 3.4e38, so 1e39 is refused although it is a fine double, and f
    // keeps its 1.
    EXPECT_EQ(Decode("1e39", f), FieldFault::OutOfRange);
    EXPECT_EQ(Decode("-1e39", f), FieldFault::OutOfRange);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(Decode("\"Infinity\"", f), FieldFault::None);
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    // The cloud rules take finite numbers but not the text form of infinity.
    EXPECT_EQ(Decode("\"Infinity\"", f, host::CloudRules), FieldFault::WrongType);
    EXPECT_EQ(Decode("0.25", f, host::CloudRules), FieldFault::None);
    EXPECT_EQ(f, 0.25f);
    double d = 0;
    EXPECT_EQ(Decode("1e300", d), FieldFault::None);
    Mood m = Mood::Calm;
    EXPECT_EQ(Decode("\"Wild\"", m), FieldFault::None);
    EXPECT_EQ(m, Mood::Wild);
    EXPECT_EQ(Decode("\"Tame\"", m), FieldFault::NotAName);
    // Under the host file rules an enum may also be given by number; m is Wild beforehand, so Calm
    // shows that the 0 was applied.
    EXPECT_EQ(Decode("0", m), FieldFault::None);
    EXPECT_EQ(m, Mood::Calm);
    EXPECT_EQ(Decode("0", m, host::CloudRules), FieldFault::WrongType);
    EXPECT_EQ(Decode("1e30", m), FieldFault::OutOfRange);
    std::string s = "x";
    EXPECT_EQ(Decode("null", s), FieldFault::None);
    EXPECT_EQ(s, "");
    EXPECT_EQ(Decode("3", s), FieldFault::WrongType);
    // What it writes, it reads back.
    for (float v : {0.1f, -3.0e38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()}) {
        float back = 0;
        ASSERT_EQ(FieldDecode(host::FieldEncode(v), back), FieldFault::None);
        // NaN never equals itself, so it needs its own test.
        EXPECT_TRUE(back == v || (std::isnan(back) && std::isnan(v)));
    }
    EXPECT_EQ(host::FieldEncode(Mood::Wild), Json("Wild"));
}

// One Fields method serves both directions: the visitor's first argument says whether it reads
// into the members or writes from them.
struct Flow {
    bool swipe = false;
    int pages = 0;
    void Fields(host::FieldVisitor& v) {
        v.Field("swipe", swipe, host::FormerName{"animate"});
        v.Field("pages", pages);
    }
};

TEST(FieldVisitor, AFormerNameIsReadWhenTheCurrentOneIsMissingAndNeverWritten) {
    struct Case {
        const char* json;
        bool swipe;
    };
    // The third case matters most: a current name that is present wins even when it holds false,
    // so the former name is not merged in.
    for (const Case& c : {Case{R"({"animate": true})", true}, Case{R"({"swipe": true, "animate": false})", true},
                          Case{R"({"swipe": false, "animate": true})", false}, Case{R"({})", false}}) {
        SCOPED_TRACE(c.json);
        Json data = Json::parse(c.json);
        Flow flow;
        host::FieldVisitor reader(true, data, nullptr, "flow");
        flow.Fields(reader);
        EXPECT_EQ(flow.swipe, c.swipe);
        EXPECT_TRUE(reader.UnknownFields().empty()) << "the former name is no unknown field";
    }
    Json out = Json::object();
    Flow flow;
    flow.swipe = true;
    host::FieldVisitor writer(false, out, nullptr, "flow");
    flow.Fields(writer);
    EXPECT_EQ(out.dump(), R"({"swipe":true,"pages":0})");
}

TEST(FieldVisitor, TheRefusePolicyStopsTheReadWithThePlaceWhereLoggingKeepsTheDefault) {
    // 2^63 does not fit the int pages. Without a policy argument the visitor counts the error,
    // keeps the default 0 and still reads swipe; with Refuse it throws at the field.
    Json data = Json::parse(R"({"swipe": true, "pages": 9223372036854775808})");
    Flow kept;
    host::FieldVisitor logging(true, data, nullptr, "flow");
    kept.Fields(logging);
    EXPECT_EQ(logging.ErrorCount(), 1);
    EXPECT_EQ(kept.pages, 0);
    EXPECT_TRUE(kept.swipe);
    Flow refused;
    host::FieldVisitor strict(true, data, nullptr, "flow", host::FieldErrorPolicy::Refuse);
    try {
        refused.Fields(strict);
        ADD_FAILURE() << "accepted";
    } catch (const host::FieldReadError& e) {
        EXPECT_STREQ(e.what(), "flow, field 'pages': the number is out of range.");
    }
}

} // namespace
