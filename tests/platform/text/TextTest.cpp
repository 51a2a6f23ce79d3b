/*
 * Pins the exact strings and verdicts of the text helpers: how booleans and numbers print, what
 * counts as blank, which bytes pass as UTF-8 and how long text is shortened. The tests call free
 * functions on literals and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/Text.hpp"

namespace {

TEST(Text, BooleansAsTheSystemPrintsThem) {
    EXPECT_EQ(host::text::Bool(true), "True");
    EXPECT_EQ(host::text::Bool(false), "False");
}

TEST(Text, FloatsInTheirShortestRoundTripForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Size alone does not choose the notation: 16777216, whose eight digits are all needed, prints
    // in full, while the smaller 1e7 becomes 1E+07. At the small end 1e-4 is still plain and 1e-5
    // is not.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.1f + 0.2f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {3.0f, "3"},
        {-60.0f, "-60"},
        {2.5e-3f, "0.0025"},
        {1e-4f, "0.0001"},
        {1e-5f, "1E-05"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {1.5e20f, "1.5E+20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(host::text::Float(c.value), c.text);
        // NaN compares unequal to itself, so reading it back would fail even when right. The two
        // zeros compare equal, so only the text check above catches a lost minus sign.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtof(host::text::Float(c.value).c_str(), nullptr), c.value) << c.text << " reads back";
        }
    }
    EXPECT_EQ(host::text::Double(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(host::text::Double(1e15), "1E+15");
    EXPECT_EQ(host::text::Double(123456789012345.0), "123456789012345");
    EXPECT_EQ(host::text::Double(9007199254740992.0), "9007199254740992");
}

TEST(Text, SmallHelpers) {
    EXPECT_TRUE(host::text::IsBlank(" \t\n"));
    EXPECT_TRUE(host::text::IsBlank(""));
    EXPECT_FALSE(host::text::IsBlank(" x "));
    // Unicode white space counts as blank too (no-break space, ideographic space, line separator).
    EXPECT_TRUE(host::text::IsBlank("\xC2\xA0 \xE3\x80\x80\xE2\x80\xA8"));
    EXPECT_FALSE(host::text::IsBlank("\xC2\xA0\xC3\xA9")); // "é" is not
    // E2 80 starts the line separator E2 80 A8 accepted above, so matching a prefix is not enough.
    EXPECT_FALSE(host::text::IsBlank("\xE2\x80"));         // a cut sequence is not white space
    EXPECT_EQ(host::text::Trim("  a b \n"), "a b");
    EXPECT_TRUE(host::text::StartsWith("Wendle.Engine", "Wendle."));
    EXPECT_FALSE(host::text::EndsWith("a", "ab"));
    EXPECT_EQ(host::text::ToLower("MiXeD"), "mixed");
}

TEST(Text, Utf8IsCheckedStrictly) {
    struct Case {
        std::string text;
        bool valid;
    };
    for (const Case& c :
         {Case{"", true}, Case{"plain", true}, Case{"caf\xC3\xA9", true}, Case{"\xE2\x82\xAC", true},
          Case{"\xF0\x9F\x98\x80", true}, Case{"\xF4\x8F\xBF\xBF", true}, Case{"\xFF", false}, // never a UTF-8 byte
          Case{"\x80", false},              // a stray continuation byte
          Case{"\xC3", false},              // a cut sequence
          Case{"\xE2\x82", false},          // a cut sequence
          Case{"\xC0\xAF", false},          // over-long "/"
          Case{"\xE0\x80\xAF", false},      // over-long "/"
          Case{"\xED\xA0\x80", false},      // a surrogate
          Case{"\xF4\x90\x80\x80", false},  // above U+10FFFF
          Case{"a\xC3\xA9\xC3(", false}}) { // a bad second byte
        EXPECT_EQ(host::text::IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

TEST(Text, AnExcerptIsBoundedAndKeepsWholeCharacters) {
    EXPECT_EQ(host::text::Excerpt("short", 5), "short");
    // The limit of 3 bounds the kept bytes; the suffix comes on top and gives the full size.
    EXPECT_EQ(host::text::Excerpt("abcdef", 3), "abc... (6 bytes)");
    // Three bytes would end on C3, the first half of "é", so the cut moves back to two.
    EXPECT_EQ(host::text::Excerpt("ab\xC3\xA9z", 3), "ab... (5 bytes)") << "a character is not split";
    std::string huge(1 << 20, 'x');
    // The suffix "... (1048576 bytes)" takes 19 bytes, within the 20 allowed beside the text.
    EXPECT_LE(host::text::Excerpt(huge).size(), 200u + 20u);
}

} // namespace
