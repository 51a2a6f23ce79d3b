#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/Text.hpp"
#include "text/Unicode.hpp"

namespace {

namespace u = host::unicode;

TEST(Unicode, InvariantLowerCaseKeepsTheLengthInUtf16Units) {
    struct Case {
        const char* text;
        const char* lower;
        size_t units;
    };
    const Case cases[] = {
        {"ISTANBUL", "istanbul", 8}, // I is i, in Turkish too
        {"İstanbul", "istanbul", 8}, // dotted capital I: plain i, not i and a combining dot
        {"ıi", "ıi", 2},             // the dotless i stays dotless
        {"STRASSE", "strasse", 7},
        {"Straße", "straße", 6}, // the sharp s is lower case already
        {"GROẞ", "groß", 4},     // the capital sharp s has one: ß
        {"𐐀𐐁", "𐐨𐐩", 4},         // Deseret capitals, one surrogate pair each
        {"𝐀", "𝐀", 2},           // a mathematical letter has no lower case
        {"Ärger ÉCOLE Ωμέγα", "ärger école ωμέγα", 17},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u::ToLowerInvariant(std::string(c.text)), c.lower);
        EXPECT_EQ(u::Utf16Length(c.text), c.units);
        EXPECT_EQ(u::Utf16Length(u::ToLowerInvariant(std::string(c.text))), c.units);
    }
}

TEST(Unicode, Utf8AndUtf16RoundTripAndBadSequencesReadAsReplacement) {
    EXPECT_EQ(u::Utf8ToUtf16("a𝐀ß"), (std::u16string{u'a', 0xD835, 0xDC00, u'ß'}));
    EXPECT_EQ(u::Utf16ToUtf8(u"a\U0001D400ß"), "a𝐀ß");
    EXPECT_EQ(u::Utf8ToUtf16(std::string("a\xC3", 2)), (std::u16string{u'a', 0xFFFD})) << "a cut sequence";
    EXPECT_EQ(u::Utf8ToUtf16("\xED\xA0\x80"), std::u16string(3, u'\xFFFD')) << "an encoded surrogate";
    EXPECT_EQ(u::Utf16ToUtf8(std::u16string{u'x', 0xD835}), "x\uFFFD") << "an unpaired surrogate";
}

TEST(Unicode, TrimmingRemovesUnicodeWhiteSpaceOnly) {
    struct Case {
        const char* text;
        const char* trimmed;
        bool blank;
    };
    const Case cases[] = {
        {"  The Cat\t\n", "The Cat", false},
        {"\u00A0Moon\u00A0", "Moon", false},       // no-break spaces
        {"\u3000月\u3000", "月", false},           // ideographic spaces
        {"\u2028Lantern\u2029", "Lantern", false}, // line and paragraph separators
        {"\u200BZero", "\u200BZero", false},       // the zero-width space is no white space
        {"in\u00A0between", "in\u00A0between", false},
        {"\u00A0\u3000 \t", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u::Trim(std::string(c.text)), c.trimmed);
        EXPECT_EQ(u::IsBlank(c.text), c.blank);
        EXPECT_EQ(host::text::IsBlank(c.text), c.blank);
    }
}

TEST(Unicode, RootCollationOrdersAccentedNamesByTheirLetters) {
    std::vector<std::string> names = {"Zoë", "Émile", "Oskar", "eve", "Åsa", "Ösel", "Ana", "Zoe", "Eve", "Ærø"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return u::Compare(a, b) < 0; });
    EXPECT_EQ(names,
              (std::vector<std::string>{"Ærø", "Ana", "Åsa", "Émile", "eve", "Eve", "Ösel", "Oskar", "Zoe", "Zoë"}));
    EXPECT_EQ(u::Compare("Eve", "Eve"), 0);
    EXPECT_GT(u::Compare("zebra", "Émile"), 0) << "letters first, then accents";
    EXPECT_LT(u::Compare("Emile", "Émile"), 0);
}

TEST(Unicode, EditDistanceCountsUtf16Units) {
    struct Case {
        const char* a;
        const char* b;
        size_t distance;
    };
    const Case cases[] = {
        {"kitten", "sitting", 3},
        {"the cat", "teh cat", 2},
        {"xyz", "ab", 3},
        {"", "abc", 3},
        {"abc", "", 3},
        {"straße", "strasse", 2},
        {"ä", "a", 1}, // one unit each, not two bytes
        {"𝐀", "A", 2},
        {"𝐀", "𝐁", 1},
        {"same", "same", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(u::EditDistance(std::string_view(c.a), std::string_view(c.b)), c.distance);
        EXPECT_EQ(u::EditDistance(std::string_view(c.b), std::string_view(c.a)), c.distance);
    }
}

TEST(Unicode, TruncationAndCharactersKeepPairsAndClustersWhole) {
    struct Cut {
        const char* text;
        size_t units;
        const char* kept;
    };
    for (const Cut& c : std::vector<Cut>{{"abcdef", 4, "abcd"},
                                         {"abc", 4, "abc"},
                                         {"ab🐱c", 3, "ab"}, // the pair would be cut after its first half
                                         {"ab🐱c", 4, "ab🐱"},
                                         {"äöü", 2, "äö"},
                                         {"🐱", 0, ""}})
        EXPECT_EQ(u::TruncateUtf16(c.text, c.units), c.kept) << c.text << " " << c.units;

    EXPECT_EQ(u::Characters("moon"), (std::vector<std::string>{"m", "o", "o", "n"}));
    // A letter with a combining accent, a flag (two regional indicators) and a picture character.
    EXPECT_EQ(u::Characters("e\u0301🇩🇰🐱"), (std::vector<std::string>{"e\u0301", "🇩🇰", "🐱"}));
    EXPECT_TRUE(u::Characters("").empty());
    EXPECT_EQ(u::Characters("a\xff"), (std::vector<std::string>{"a", "\uFFFD"})) << "bad UTF-8 reads as U+FFFD";
}

} // namespace
