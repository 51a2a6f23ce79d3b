/*
 * Checks how marked-up text is parsed and laid out into characters and lines, against figures
 * measured on pinned DejaVu faces. A test changes the fixture's settings, lays a string out in a
 * rectangle whose top edge is at y = 0, and compares the drawn text, the line count and the
 * positions. Since y falls downwards, nearly all vertical figures are negative. The fixture checks
 * the installed faces first, because the figures hold for those files alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DejaVuFaces.hpp"
#include "text/FontFace.hpp"
#include "text/RichTextMarkup.hpp"
#include "text/TextLayout.hpp"
#include "text/Unicode.hpp"

namespace {

using host::TextAlignmentOptions;
using host::TextOverflowModes;

// The wrapping, overflow and auto-size tests share this text, so their figures can be compared: at
// size 20 it ends at x = 448.0176 on a single line.
const char* kFox = "The quick brown fox jumps over the lazy dog";

// The drawn characters as text, lines joined by '|'.
std::string Drawn(const host::TextLayout& layout) {
    // Collected as UTF-16, the form the converter at the end takes.
    std::u16string out;
    int line = 0;
    for (const auto& c : layout.characterInfo) {
        // The separator is written when the line number changes, so lines without any character
        // record would leave just one '|' between them.
        if (c.lineNumber != line) {
            out += u'|';
            line = c.lineNumber;
        }
        // A line break has its own character record but is not drawn; the change of line number
        // already stands for it.
        if (c.character == U'\n')
            continue;
        char32_t code = c.character;
        // Characters above U+FFFF are split into a surrogate pair. For U+1D400, 0xD400 is left
        // after the subtraction: its upper bits 0x35 give 0xD835 and its lower ten bits, 0, give
        // 0xDC00.
        if (code > 0xFFFF) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return host::unicode::Utf16ToUtf8(out);
}

// Skips trailing blanks and other characters that are not visible. The result refers into the
// layout passed in, so that layout must outlive it; a layout with nothing visible throws instead
// of giving a null reference.
const host::TextCharacterInfo& LastVisible(const host::TextLayout& layout) {
    const host::TextCharacterInfo* last = nullptr;
    for (const auto& c : layout.characterInfo)
        if (c.isVisible)
            last = &c;
    if (!last)
        throw std::runtime_error("nothing visible");
    return *last;
}

class TextLayoutOnDejaVu : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problems = texttest::CheckPinnedFaces();
        // A fatal failure in SetUp keeps the test body from running, so wrong faces give one clear
        // message and not a list of figures that are slightly off.
        ASSERT_TRUE(problems.empty()) << problems;
        settings.faces = texttest::OpenFaces();
        settings.fontSize = 20;
    }
    // The rectangle starts at -height and is that high, which puts its top at 0. The default width
    // of 1000 is enough to keep the short samples on one line.
    host::TextLayout LayOut(const std::string& text, float width = 1000, float height = 100) {
        return engine.LayOut(host::ParseRichText(text), settings, host::Rect{0, -height, width, height});
    }
    host::TextLayoutEngine engine;
    // Tests change these freely; each test gets a new fixture, so nothing carries over to the
    // next.
    host::TextLayoutSettings settings;
};

TEST(TextFaces, TheSetupScriptInstallsTheFacesAndTheTextLibraries) {
    std::ifstream in(std::string(ORLIND_SOURCE_DIR) + "/scripts/setup.sh");
    std::stringstream script;
    script << in.rdbuf();
    for (const char* package :
         {"fonts-dejavu-core", "fonts-dejavu-extra", "libfreetype-dev", "libharfbuzz-dev", "libicu-dev"})
        EXPECT_NE(script.str().find(package), std::string::npos) << package;
    EXPECT_EQ(texttest::CheckPinnedFaces(), "");
}

// A name with any folder part is refused, even when it leads to a face that exists, as the
// relative and the absolute path in the list do.
TEST(TextFaces, AFaceIsFoundByItsPlainFileNameOnly) {
    for (const char* bad :
         {"", ".", "..", "../dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "dejavu\\DejaVuSans.ttf", "NoSuchFace.ttf"})
        EXPECT_FALSE(host::FindFontFace(texttest::kFaceFolder, bad)) << bad;
    EXPECT_EQ(host::FindFontFace(texttest::kFaceFolder, "DejaVuSans.ttf"),
              std::filesystem::path(texttest::kFaceFolder) / "DejaVuSans.ttf");
    EXPECT_THROW(host::FontFace::Open(std::string(ORLIND_SOURCE_DIR) + "/scripts/setup.sh"), host::FontError)
        << "a file that is no font";
    EXPECT_THROW(host::FontFace::Open(texttest::kFaceFolder), host::FontError) << "a folder";
    auto face = host::FontFace::Open(texttest::kFaceFolder + "/DejaVuSans.ttf");
    // The later figures rest on these font units: at size 20 the baseline lies 1901 / 2048 * 20 =
    // 18.5645 below the top, and a line is 2384 / 2048 * 20 = 23.2812 high.
    EXPECT_EQ(face->UnitsPerEm(), 2048);
    EXPECT_EQ(face->Ascender(), 1901);
    EXPECT_EQ(face->Descender(), -483);
    EXPECT_EQ(face->LineHeight(), 2384);
}

TEST_F(TextLayoutOnDejaVu, DrawnCharactersLeaveTagsOutAndEndWhereTheFaceSays) {
    struct Case {
        const char* text;
        const char* drawn;
        int lines;
        // The lower right corner of the last visible character; being the end of the text, it
        // moves if any character before it changes its width.
        host::Vector2 lastBottomRight;
    };
    // The y values follow from the baseline. The "n" of "Lean" ends right on it at -18.5645, while
    // the rounded "o" of "Hello" dips a little below. The "b" after the line break ends at
    // -42.1289, which is one line height of 23.2812 below the -18.8477 it would have on the first
    // line.
    const Case cases[] = {
        {"Hello", "Hello", 1, {49.5996f, -18.8477f}},
        {"<b>Bold</b> type", "Bold type", 1, {100.1270f, -18.8477f}},
        {"<i>Lean</i>", "Lean", 1, {47.0215f, -18.5645f}},
        {"naïve café", "naïve café", 1, {102.5195f, -18.8477f}},
        {"𝐀𝐁", "𝐀𝐁", 1, {22.9980f, -22.0996f}}, // two surrogate pairs, two characters
        {"A\u00A0B\u3000C", "A\u00A0B\u3000C", 1, {66.6406f, -18.8477f}},
        // Tags, a style sheet's mis-nested closings and closings without openings are never drawn.
        {"<b><size=20px>Hi</b></size>", "Hi", 1, {21.9141f, -18.5645f}},
        {"</b>stray</i></color>", "stray", 1, {49.9805f, -22.7246f}},
        {"<color=#FF000080>red</color> and <color=blue>blue</color>", "red and blue", 1, {125.2930f, -18.8477f}},
        {"<mark=#ffff00aa>marked</mark> <sup>2</sup>", "marked 2", 1, {92.9102f, -18.5645f}},
        {"<size=150%>big</size> <size=+10>up</size>", "big up", 1, {89.1943f, -34.0869f}},
        {"a<br>b", "a|b", 2, {11.6016f, -42.1289f}},
        // What is no tag of ours is text.
        {"x < y > z", "x < y > z", 1, {92.2559f, -18.5645f}},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>", 1, {286.2012f, -17.6465f}},
        {"<b unclosed", "<b unclosed", 1, {123.5547f, -18.8477f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto layout = LayOut(c.text);
        EXPECT_EQ(Drawn(layout), c.drawn);
        EXPECT_EQ(layout.LineCount(), c.lines);
        EXPECT_NEAR(LastVisible(layout).bottomRight.x, c.lastBottomRight.x, 1e-3);
        EXPECT_NEAR(LastVisible(layout).bottomRight.y, c.lastBottomRight.y, 1e-3);
    }
    auto bold = LayOut("<b>Bold</b>");
    // The tag fills places 0 to 2 of the source, so the first drawn character is at 3. The index
    // counts in the text as written, tags included.
    EXPECT_EQ(bold.characterInfo[0].index, 3) << "the place in the source text";
    EXPECT_EQ(bold.characterInfo[0].style, host::FontStyles::Bold);
    auto colours = LayOut("<color=#FF000080>r</color>g");
    // The last two digits are the opacity: hexadecimal 80 is 128, out of 255.
    EXPECT_EQ(colours.characterInfo[0].color, (host::Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(colours.characterInfo[1].color, settings.color) << "the label's own colour after the closing";
}

TEST_F(TextLayoutOnDejaVu, AKernedPairSitsCloserThanItsAdvances) {
    // The advance of a single letter is free of kerning, which makes it the measure for both pairs
    // below.
    float alone = LayOut("A").characterInfo[0].advance;
    EXPECT_NEAR(alone, 13.6816f, 1e-3);
    auto pair = LayOut("AV");
    EXPECT_NEAR(pair.characterInfo[1].origin.x, 12.4023f, 1e-3) << "A and V kerned by -1.2793";
    EXPECT_NEAR(LayOut("AH").characterInfo[1].origin.x, alone, 1e-3) << "A and H are not kerned";
}

TEST_F(TextLayoutOnDejaVu, WrappingBreaksBetweenWordsAndInsideAWordTooLongForTheLine) {
    struct Case {
        float width;
        const char* lines;
        host::Vector2 lastBottomRight;
    };
    // The blank at a break stays at the end of its line. At width 60 "brown" does not fit even
    // alone, so it is cut after "brow" and its rest shares the next line with "fox". That gives
    // ten lines: the last baseline is at -18.5645 - 9 * 23.2812 = -228.0957, and the "g" reaches
    // 4.1602 below it, to -232.2559. All of them are laid out although the rectangle is only 100
    // high.
    const Case cases[] = {
        {60, "The |quick |brow|n fox |jump|s |over |the |lazy |dog", {35.8105f, -232.2559f}},
        {120, "The quick |brown fox |jumps over |the lazy |dog", {35.8105f, -115.8496f}},
        {240, "The quick brown fox |jumps over the lazy |dog", {35.8105f, -69.2871f}},
        {480, "The quick brown fox jumps over the lazy dog", {448.0176f, -22.7246f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto layout = LayOut(kFox, c.width);
        EXPECT_EQ(Drawn(layout), c.lines);
        EXPECT_NEAR(LastVisible(layout).bottomRight.x, c.lastBottomRight.x, 1e-3);
        EXPECT_NEAR(LastVisible(layout).bottomRight.y, c.lastBottomRight.y, 1e-3);
    }
    EXPECT_EQ(Drawn(LayOut("The quick\u00A0brown fox", 130)), "The |quick\u00A0brown |fox")
        << "no break at a no-break space";
}

TEST_F(TextLayoutOnDejaVu, EllipsisAndTruncationCutWhatDoesNotFit) {
    struct Case {
        TextOverflowModes mode;
        float width;
        const char* drawn;
        float lastRight;
    };
    // The right edge stays within the width after the cut, the ellipsis included. At 240
    // truncation keeps "ju", while the ellipsis takes the place of the "u". At 480 the whole text
    // fits and neither mode changes it.
    const Case cases[] = {
        {TextOverflowModes::Ellipsis, 60, "The…", 54.8926f},
        {TextOverflowModes::Ellipsis, 120, "The quick…", 114.7559f},
        {TextOverflowModes::Ellipsis, 240, "The quick brown fox j…", 231.6309f},
        {TextOverflowModes::Ellipsis, 480, kFox, 448.0176f},
        {TextOverflowModes::Truncate, 60, "The q", 54.4336f},
        {TextOverflowModes::Truncate, 120, "The quick b", 115.0195f},
        {TextOverflowModes::Truncate, 240, "The quick brown fox ju", 224.7949f},
        {TextOverflowModes::Truncate, 480, kFox, 448.0176f},
        {TextOverflowModes::Overflow, 120, kFox, 448.0176f},
    };
    // Without wrapping the width alone decides the cut, as a single line is well within the height
    // of 100.
    settings.enableWordWrapping = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.width));
        settings.overflowMode = c.mode;
        auto layout = LayOut(kFox, c.width);
        EXPECT_EQ(Drawn(layout), c.drawn);
        EXPECT_NEAR(LastVisible(layout).bottomRight.x, c.lastRight, 1e-3);
        // The text is just over 448 wide, so 450 separates the widths it does not fit, up to 240,
        // from the 480 it does. The flag is set even in the modes that cut the text.
        EXPECT_EQ(layout.overflowed, c.width < 450);
    }
    settings.enableWordWrapping = true;
    settings.overflowMode = TextOverflowModes::Ellipsis;
    // A height of 50 holds two lines, 46.56 together, but not a third.
    auto twoLines = LayOut(kFox, 120, 50);
    EXPECT_EQ(Drawn(twoLines), "The quick |brown fox…") << "the last line that fits ends in the ellipsis";
    // The ellipsis was inserted by the layout and has no place in the source text, which the index
    // -1 marks.
    EXPECT_EQ(twoLines.characterInfo.back().index, -1);
    settings.overflowMode = TextOverflowModes::Truncate;
    EXPECT_EQ(Drawn(LayOut(kFox, 120, 50)), "The quick |brown fox ") << "cut below, blanks kept";
    // One line needs 23.28, more than the 10 there is.
    EXPECT_EQ(LayOut(kFox, 120, 10).CharacterCount(), 0) << "not even the first line fits";
}

TEST_F(TextLayoutOnDejaVu, AutoSizeTakesTheLargestSizeThatFits) {
    struct Case {
        float width;
        bool wrap;
        float size;
        int lines;
    };
    // Either side can set the limit. At 240 wrapped it is the height: three lines at size 28.63
    // take 3 * 28.63 * 2384 / 2048 = 99.98 of the 100. Unwrapped it is the width, so half of 480
    // gives half of 21.34. At 60 the text would need a size below 3 and stops at the minimum of
    // 10; at 2000 it stops at the maximum of 40.
    const Case cases[] = {
        {60, true, 12.36f, 6},   {120, true, 19.46f, 4},  {240, true, 28.63f, 3},
        {480, true, 39.75f, 2},  {60, false, 10, 1}, // nothing fits: the smallest size, overflowing
        {240, false, 10.67f, 1}, {480, false, 21.34f, 1}, {2000, false, 40, 1},
    };
    settings.enableAutoSizing = true;
    settings.fontSizeMin = 10;
    settings.fontSizeMax = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.wrap ? " wrapped" : " unwrapped"));
        settings.enableWordWrapping = c.wrap;
        auto layout = LayOut(kFox, c.width);
        EXPECT_FLOAT_EQ(layout.fontSize, c.size);
        EXPECT_EQ(layout.LineCount(), c.lines);
        // Only the case held at the minimum size overflows.
        EXPECT_EQ(layout.overflowed, c.width == 60 && !c.wrap);
        // The small excess over 100 allows for rounding in the summed line heights.
        if (!layout.overflowed) {
            EXPECT_LE(layout.preferredHeight, 100.001f);
        }
    }
}

TEST_F(TextLayoutOnDejaVu, ArabicRunsRightToLeftAndMixedTextFollowsTheBidirectionalOrder) {
    settings.isRightToLeftText = true;
    settings.alignment = TextAlignmentOptions::TopRight;
    auto arabic = LayOut("مرحبا بالعالم");
    // Character records keep the order of the text, not of the screen, so in a right-to-left line
    // the origins fall from one to the next.
    std::vector<float> expected = {989.2871f, 978.2520f, 965.8887f, 959.8535f, 953.7598f, 947.4023f, 941.8359f,
                                   935.7422f, 929.6484f, 920.0000f, 913.9062f, 907.8125f, 894.5020f};
    ASSERT_EQ(arabic.CharacterCount(), 13);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(arabic.characterInfo[i].origin.x, expected[i], 1e-3) << i;
    EXPECT_NEAR(arabic.characterInfo[0].origin.x + arabic.characterInfo[0].advance, 1000, 1e-3)
        << "the first letter at the right edge";

    // In a left-to-right line the Arabic word reads from its right, and the number after it stands to its left.
    settings.isRightToLeftText = false;
    settings.alignment = TextAlignmentOptions::TopLeft;
    auto mixed = LayOut("Hi مرحبا 42");
    // "Hi" and its blank run from 0 to 20.5957. The Arabic letters then fall from 94.2871 to
    // 58.7598, and the blank after them lies further left at 52.4023. The digits stand before the
    // word but keep their own order, "4" at 26.9531 and "2" at 39.6777.
    std::vector<float> mixedExpected = {0,        15.0391f, 20.5957f, 94.2871f, 83.2520f, 70.8887f,
                                        64.8535f, 58.7598f, 52.4023f, 26.9531f, 39.6777f};
    ASSERT_EQ(mixed.CharacterCount(), 11);
    for (size_t i = 0; i < mixedExpected.size(); ++i)
        EXPECT_NEAR(mixed.characterInfo[i].origin.x, mixedExpected[i], 1e-3) << i;
}

TEST_F(TextLayoutOnDejaVu, AlignmentMarginsAndSpacingPlaceTheLines) {
    // The margins leave 180 by 90 of the 200 by 100 rectangle, and the text is centred in what is
    // left.
    settings.margin = {10, 5, 10, 5};
    settings.alignment = TextAlignmentOptions::Center;
    auto centred = LayOut("Hello", 200, 100);
    float width = centred.lineInfo[0].width;
    EXPECT_NEAR(centred.characterInfo[0].origin.x, 10 + (180 - width) / 2, 1e-3);
    EXPECT_NEAR(centred.preferredWidth, width + 20, 1e-3);
    EXPECT_NEAR(centred.preferredHeight, 23.2812f + 10, 1e-3) << "one line of (1901 + 483) / 2048 em, and margins";
    // Half of the height left over lies above the line: 5 + (90 - 23.2812) / 2 puts the top of the
    // block at about -38.36, and the baseline is one ascender below that.
    float blockTop = -5 - (90 - 23.2812f) / 2;
    EXPECT_NEAR(centred.lineInfo[0].baseline, blockTop - 1901.0f / 2048 * 20, 1e-3);

    float plain = LayOut("a").characterInfo[0].advance;
    settings.margin = {};
    settings.alignment = TextAlignmentOptions::TopLeft;
    // Spacings are given in hundredths of an em, so at size 20 a value of 50 means 10 units.
    settings.lineSpacing = 50;       // half an em more between lines
    settings.paragraphSpacing = 100; // and one em after a paragraph
    settings.characterSpacing = 10;
    auto spaced = LayOut("ab\ncd<br>ef", 1000, 200);
    ASSERT_EQ(spaced.LineCount(), 3);
    // The newline ends a paragraph, so both spacings are added to the line height: 23.2812 + 10 +
    // 20 = 53.2812.
    EXPECT_NEAR(spaced.lineInfo[0].baseline - spaced.lineInfo[1].baseline, 23.2812f + 10 + 20, 1e-3);
    // The character spacing is part of the reported advance, so the next origin follows from the
    // advance alone.
    EXPECT_NEAR(spaced.characterInfo[1].origin.x - spaced.characterInfo[0].origin.x, spaced.characterInfo[0].advance,
                1e-4);
    EXPECT_NEAR(spaced.characterInfo[0].advance, plain + 2, 1e-3) << "a tenth of an em";
}

TEST_F(TextLayoutOnDejaVu, HostileTextIsLaidOutWithoutFault) {
    std::string deep;
    // Builds 60000 openings that are never closed, with a size far beyond the bound and a colour
    // that is no colour. All are taken as tags and leave only the "x" to draw.
    for (int i = 0; i < 20000; ++i)
        deep += "<b><size=9999999><color=#zz>";
    deep += "x";
    auto layout = LayOut(deep);
    EXPECT_EQ(Drawn(layout), "x");
    EXPECT_LE(layout.characterInfo[0].pointSize, 10000) << "a size tag is held at a bound";

    // The "b" is a string of its own because a hexadecimal escape takes every hex digit that
    // follows, so "\xfeb" would be read as one escape. Each bad byte gives its own replacement
    // character.
    EXPECT_EQ(Drawn(LayOut(std::string("a\xff\xfe", 3) + "b")), "a\uFFFD\uFFFDb") << "bad UTF-8 reads as U+FFFD";
    // An opening bracket that never becomes a tag is text, so each one is counted.
    EXPECT_EQ(LayOut(std::string(100000, '<')).CharacterCount(), 100000);
    settings.enableAutoSizing = true;
    // A negative minimum, an infinite maximum and a rectangle without area still have to give a
    // finite size between 0 and 10000.
    settings.fontSizeMin = -5;
    settings.fontSizeMax = std::numeric_limits<float>::infinity();
    auto bounded = LayOut(std::string(2000, 'w'), 0, 0);
    EXPECT_GE(bounded.fontSize, 0);
    EXPECT_LE(bounded.fontSize, 10000);
    EXPECT_EQ(LayOut("").CharacterCount(), 0);
    // Empty text has no line at all, not one empty line.
    EXPECT_EQ(LayOut("").LineCount(), 0);
}

} // namespace
