/*
 * Checks how book state is saved, turned into JSON and read back. PersistBookSession starts a new
 * collection and raises WillPersistBookSession, whose subscribers fill the typed containers;
 * ToJson writes them as parallel lists of keys and values. LoadBookSession goes the other way and
 * replaces the static save data only when the whole text is readable. Since that data is shared,
 * tests copy it before they reset or reload it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/session/BookSession.hpp"
#include "engine/session/SaveDataContainerCollection.hpp"
#include "runtime/Runtime.hpp"

using namespace Wendle::Engine;

namespace {

// The exact text of an empty collection, container order included: all four are written even when
// they hold nothing.
constexpr const char* EmptySaveJson = R"({"bools":{"keys":[],"values":[]},"ints":{"keys":[],"values":[]},)"
                                      R"("floats":{"keys":[],"values":[]},"strings":{"keys":[],"values":[]}})";

class SaveDataTest : public ::testing::Test {
protected:
    host::Runtime runtime;
};

// Compares floats by their bits, because NaN is unequal to itself and −0.0 equals 0.0: the first
// would fail a correct round trip, the second would hide a lost sign.
std::vector<uint32_t> Bits(const std::vector<float>& values) {
    std::vector<uint32_t> bits;
    for (float f : values)
        bits.push_back(std::bit_cast<uint32_t>(f));
    return bits;
}

} // namespace

// Setting "a" again overwrites the value at its old position. The lists stay parallel, so keys a,
// b go with values 3, 2.
TEST_F(SaveDataTest, SetValueReplacesInPlaceAndKeepsFirstInsertionOrder) {
    IntSaveDataContainer ints;
    ints.SetValue("a", 1);
    ints.SetValue("b", 2);
    ints.SetValue("a", 3);
    EXPECT_EQ(ints.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ints.Values(), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(ints.GetValue("a"), 3);
}

// There are two ways to ask: TryGetValue returns an empty optional for a missing key, GetValue
// throws.
TEST_F(SaveDataTest, MissingKeyIsReportedAsAbsence) {
    StringSaveDataContainer strings;
    strings.SetValue("present", "x");
    EXPECT_EQ(strings.TryGetValue("present"), "x");
    EXPECT_EQ(strings.TryGetValue("missing"), std::nullopt);
    EXPECT_THROW(strings.GetValue("missing"), std::runtime_error);
}

// Nothing was loaded before, so persisting has to create the collection itself.
TEST_F(SaveDataTest, PersistWithoutSubscribersWritesFourEmptyContainers) {
    BookSession::PersistBookSession();
    ASSERT_TRUE(BookSession::bookSessionSaveData.has_value());
    EXPECT_EQ(BookSession::bookSessionSaveData->ToJson(), EmptySaveJson);
}

TEST_F(SaveDataTest, PersistStartsFromAnEmptyCollectionEveryTime) {
    BookSession::LoadBookSession(R"({"ints":{"keys":["old"],"values":[1]}})");
    // The subscriber writes straight into the static save data, so the fresh collection must be in
    // place before the event is raised. The loaded key "old" must not appear in the result.
    auto token = BookSession::WillPersistBookSession.Subscribe(
        [] { BookSession::bookSessionSaveData->ints.SetValue("Wendle.Engine.MultipageManager.FirstPageIndex", 3); });
    BookSession::PersistBookSession();
    EXPECT_EQ(BookSession::bookSessionSaveData->ToJson(),
              R"({"bools":{"keys":[],"values":[]},"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],)"
              R"("values":[3]},"floats":{"keys":[],"values":[]},"strings":{"keys":[],"values":[]}})");
    BookSession::WillPersistBookSession.Unsubscribe(token);
}

TEST_F(SaveDataTest, EveryContainerTypeRoundTripsThroughJson) {
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite values, the float range's ends, a subnormal, negative zero, and 7.038531e-26, the one
    // float magnitude whose shortest text reads back as its neighbour after passing through a double.
    const std::vector<float> floats = {0.1f,
                                       -2.5f,
                                       std::numeric_limits<float>::quiet_NaN(),
                                       inf,
                                       -inf,
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -0.0f,
                                       7.038531e-26f,
                                       -7.038531e-26f};
    auto token = BookSession::WillPersistBookSession.Subscribe([&] {
        auto& data = *BookSession::bookSessionSaveData;
        data.bools.SetValue("Wendle.Engine.Store.Variable.seen", true);
        data.bools.SetValue("Wendle.Engine.Store.Variable.off", false);
        data.ints.SetValue("Wendle.Engine.MultipageManager.FirstPageIndex", 3);
        data.ints.SetValue("min", std::numeric_limits<int32_t>::min());
        data.ints.SetValue("max", std::numeric_limits<int32_t>::max());
        // Each value gets a key of its own, f0, f1 and so on, as a repeated key would replace the
        // earlier value.
        for (size_t i = 0; i < floats.size(); ++i)
            data.floats.SetValue("f" + std::to_string(i), floats[i]);
        // Covers characters that JSON has to escape as well as letters outside ASCII.
        data.strings.SetValue("Wendle.Engine.Store.Variable.name", "Quote \" backslash \\ newline \n Grüße");
        data.strings.SetValue("empty", "");
    });
    BookSession::PersistBookSession();
    BookSession::WillPersistBookSession.Unsubscribe(token);
    // A copy, since the static data is reset below and then filled from the text.
    const SaveDataContainerCollection saved = *BookSession::bookSessionSaveData;
    const std::string json = saved.ToJson();
    // JSON has no numbers for NaN and the infinities, so they are written as strings among the
    // numbers.
    EXPECT_NE(json.find(R"("values":[0.1,-2.5,"NaN","Infinity","-Infinity",)"), std::string::npos) << json;

    // Emptied first, so the comparisons can't succeed on data left over from saving.
    BookSession::bookSessionSaveData.Reset();
    BookSession::LoadBookSession(json);
    ASSERT_TRUE(BookSession::bookSessionSaveData.has_value());
    const auto& loaded = *BookSession::bookSessionSaveData;
    EXPECT_EQ(loaded.bools, saved.bools);
    EXPECT_EQ(loaded.ints, saved.ints);
    EXPECT_EQ(loaded.strings, saved.strings);
    // The float container isn't compared as a whole like the others: its NaN would make equal
    // content unequal. Keys and bits are checked separately instead.
    EXPECT_EQ(loaded.floats.Keys(), saved.floats.Keys());
    EXPECT_EQ(Bits(loaded.floats.Values()), Bits(floats));
    EXPECT_EQ(loaded.ToJson(), json);
}

TEST_F(SaveDataTest, FloatsRoundTripExactlyAcrossTheirRange) {
    // Every 65521st bit pattern (a prime stride, so mantissas and exponents vary), finite ones only.
    SaveDataContainerCollection saved;
    std::vector<float> floats;
    // The counter is 64 bits wide because a 32-bit one would wrap before passing 0xFFFFFFFF and
    // the loop would never end. The stride gives 65,552 patterns, from 0 to 4294967071.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (std::isfinite(f))
            floats.push_back(f);
    }
    std::vector<std::string> keys;
    for (size_t i = 0; i < floats.size(); ++i)
        keys.push_back(std::to_string(i));
    // Hands over both lists at once, with one key for each value; if they were refused, the
    // comparison below would mean nothing.
    ASSERT_TRUE(saved.floats.Assign(keys, floats));
    auto loaded = SaveDataContainerCollection::FromJson(saved.ToJson());
    EXPECT_EQ(Bits(loaded.floats.Values()), Bits(floats));
}

TEST_F(SaveDataTest, MissingContainersAndListsReadAsEmpty) {
    // Covers three gaps at once: "ints" lacks its values, "floats" lacks both lists, and the other
    // two containers are absent. The unknown member "other" is skipped.
    auto data = SaveDataContainerCollection::FromJson(R"({"ints":{"keys":[]},"floats":{},"other":1})");
    EXPECT_EQ(data, SaveDataContainerCollection{});
    EXPECT_EQ(
        SaveDataContainerCollection::FromJson(R"({"strings":{"keys":["k"],"values":["v"]}})").strings.GetValue("k"),
        "v");
}

// Each text must be refused with a message that names the problem, and the data loaded earlier
// must survive. Several cases sit just past a limit: 2147483648 is one above the largest 32-bit
// integer, −2147483649 one below the smallest. The text "nan" is refused because the accepted
// spelling is "NaN".
TEST_F(SaveDataTest, UnreadableStatesAreRefusedAndKeepThePreviousSaveData) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"empty text", "", "the text is not JSON"},
        {"truncated", R"({"bools":{"keys":[)", "the text is not JSON"},
        {"not JSON", "saved state", "the text is not JSON"},
        {"array", "[]", "the text is JSON array, not an object"},
        {"number", "3", "the text is JSON number, not an object"},
        {"container not an object", R"({"bools":5})", R"("bools" is not an object)"},
        {"container null", R"({"ints":null})", R"("ints" is not an object)"},
        {"keys not an array", R"({"ints":{"keys":"a","values":[]}})", R"("ints"."keys" is not an array)"},
        {"key not a string", R"({"ints":{"keys":[1],"values":[1]}})",
         R"("ints"."keys" holds number where a string belongs)"},
        {"bool as number", R"({"bools":{"keys":["a"],"values":[1]}})",
         R"("bools"."values" holds number where a boolean belongs)"},
        {"int as fraction", R"({"ints":{"keys":["a"],"values":[1.5]}})",
         R"("ints"."values" holds number where a 32-bit integer belongs)"},
        {"int as text", R"({"ints":{"keys":["a"],"values":["3"]}})",
         R"("ints"."values" holds string where a 32-bit integer belongs)"},
        {"int above range", R"({"ints":{"keys":["a"],"values":[2147483648]}})", "a 32-bit integer belongs"},
        {"int below range", R"({"ints":{"keys":["a"],"values":[-2147483649]}})", "a 32-bit integer belongs"},
        {"float beyond range", R"({"floats":{"keys":["a"],"values":[1e39]}})", "where a float belongs"},
        {"float as other text", R"({"floats":{"keys":["a"],"values":["nan"]}})", "holds string where a float belongs"},
        {"float as bool", R"({"floats":{"keys":["a"],"values":[true]}})", "holds boolean where a float belongs"},
        {"string null", R"({"strings":{"keys":["a"],"values":[null]}})", "holds null where a string belongs"},
        {"more keys than values", R"({"ints":{"keys":["a","b"],"values":[1]}})", R"("ints" has 2 keys but 1 values)"},
        {"more values than keys", R"({"floats":{"keys":[],"values":[1]}})", R"("floats" has 0 keys but 1 values)"},
        {"values without keys", R"({"strings":{"values":["x"]}})", R"("strings" has 0 keys but 1 values)"},
    };
    BookSession::LoadBookSession(R"({"ints":{"keys":["kept"],"values":[7]}})");
    // Has to be a copy; a reference would follow the static data and compare it with itself.
    const SaveDataContainerCollection before = *BookSession::bookSessionSaveData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is examined too, so the exception is caught here. One of another type would
        // leave the loop and fail the test.
        try {
            BookSession::LoadBookSession(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const UnreadableSavedStateError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for the prefix.
            EXPECT_EQ(message.rfind("The saved book state is unreadable: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        // Stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(BookSession::bookSessionSaveData.has_value());
        EXPECT_EQ(*BookSession::bookSessionSaveData, before);
    }
}

// A range check made on the double before rounding would refuse these texts. Rounding to float
// first gives exactly the largest float, whereas 1e39 in the refused cases stays out of range.
TEST_F(SaveDataTest, FloatsThatRoundToTheLargestFloatAreRead) {
    // The shortest text of the largest float reads back as a double slightly above it.
    auto data =
        SaveDataContainerCollection::FromJson(R"({"floats":{"keys":["a","b"],"values":[3.4028235e38,-3.4028235e38]}})");
    EXPECT_EQ(data.floats.GetValue("a"), std::numeric_limits<float>::max());
    EXPECT_EQ(data.floats.GetValue("b"), -std::numeric_limits<float>::max());
}
