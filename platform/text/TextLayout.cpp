/*
 * Lays out styled text in a rectangle: it shapes the characters, picks a size, breaks lines, cuts
 * what overflows and places every remaining character. Shaping runs once per call and yields
 * advances in font units, so trying another size only means measuring and breaking again.
 * Measuring must follow shaping, and line breaking must follow measuring, since each reads what
 * the step before left in the same Shaped object. Lines carry baselines relative to the top of the
 * block, with y growing upwards, until placement turns them into positions in the rectangle. The
 * HarfBuzz and ICU objects belong to the engine and are overwritten by each call, so calls on one
 * engine must not overlap.
 */
#include "text/TextLayout.hpp"

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "text/Unicode.hpp"

namespace host {

namespace {
// Tolerance for float rounding in width and height comparisons, so that text which exactly fills
// its area is neither wrapped nor cut.
constexpr float kFitSlack = 0.001f;
constexpr char32_t kEllipsis = 0x2026;
// Auto-sizing looks for the largest size in hundredths of a unit, and never beyond this.
constexpr float kMaxAutoSize = 10000;

// The alignment packs two choices: the low byte is horizontal, where LayOut centres on 2, aligns
// right on 4 and otherwise left; the next byte is vertical.
int HorizontalFlag(TextAlignmentOptions a) {
    return static_cast<int>(a) & 0xFF;
}
int VerticalFlag(TextAlignmentOptions a) {
    return static_cast<int>(a) & 0xFF00;
}
} // namespace

// Bold is tried before italic, so BoldItalic gets the bold face if there is one, then the italic,
// then the regular. The pointer stays owned by the TextFaces and is null when the last choice, the
// regular face, is unset.
const FontFace* TextFaces::For(FontStyles style) const {
    if (HasStyle(style, FontStyles::Bold) && bold)
        return bold.get();
    if (HasStyle(style, FontStyles::Italic) && italic)
        return italic.get();
    return regular.get();
}

// Scratch objects kept between calls to avoid creating them for each text. `breaks` is null when
// ICU cannot supply a line iterator; Shape then marks no wrap points and BreakLines can only split
// between characters.
struct TextLayoutEngine::Tools {
    hb_buffer_t* buffer = hb_buffer_create();
    UBiDi* paragraph = ubidi_open();
    UBiDi* line = ubidi_open();
    std::unique_ptr<icu::BreakIterator> breaks;
    Tools() {
        UErrorCode status = U_ZERO_ERROR;
        breaks.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            breaks.reset();
    }
    ~Tools() {
        hb_buffer_destroy(buffer);
        ubidi_close(paragraph);
        ubidi_close(line);
    }
};

// The text shaped once, in font units, before any size or width is chosen.
struct TextLayoutEngine::Shaped {
    struct Char {
        const FontFace* face = nullptr;
        uint32_t glyph = 0;
        int32_t advance = 0; // font units; a cluster's whole advance sits on its first character
        // Bidirectional embedding level: odd runs right to left, even left to right.
        uint8_t level = 0;
        // Stays false for characters that HarfBuzz merged into an earlier one's cluster, such as
        // the later letters of a ligature; these have no advance and draw nothing themselves.
        bool hasGlyph = false;
        bool breakBefore = false;
        bool blank = false;
        bool newline = false;
    };
    struct Paragraph {
        int start = 0, end = 0; // characters, its closing line break included
        std::u16string text;
        std::vector<int> unitChar; // the character of each UTF-16 unit
        std::vector<int> charUnit; // the first unit of each character, from start
        uint8_t baseLevel = 0;
        bool mixed = false; // holds right-to-left runs (or is one), so lines need reordering
    };
    std::vector<Char> chars;
    std::vector<Paragraph> paragraphs;
    // Both vectors are filled by Measure and replaced at each size tried, while the characters and
    // paragraphs above stay as Shape left them.
    std::vector<float> width; // per character at the size being measured
    std::vector<float> size;
};

struct TextLayoutEngine::Line {
    // The line covers [start, end) in characters; [visibleEnd, end) holds its trailing blanks and
    // line break, which do not count in `width`.
    int start = 0, visibleEnd = 0, end = 0;
    int paragraph = 0;
    float width = 0;
    // `descent` is zero or negative, being measured upwards from the baseline like `ascent`.
    float ascent = 0, descent = 0, height = 0;
    bool endsParagraph = false;
    float baseline = 0; // from the top of the text block
};

TextLayoutEngine::TextLayoutEngine() : tools_(std::make_unique<Tools>()) {}
TextLayoutEngine::~TextLayoutEngine() = default;

// Fills `out` from the text: paragraphs first, then for each paragraph its UTF-16 copy, levels,
// wrap points and glyph advances. No size is involved, so the result holds for every size LayOut
// tries. An empty text gives no paragraphs and thus no lines.
void TextLayoutEngine::Shape(const std::vector<StyledCharacter>& text, const TextLayoutSettings& settings,
                             Shaped& out) {
    Tools& t = *tools_;
    out.chars.assign(text.size(), {});
    out.paragraphs.clear();
    int n = static_cast<int>(text.size());
    // Splits at line breaks, each of which belongs to the paragraph it ends: "a\nb" gives [0, 2)
    // and [2, 3). The condition only guards the empty text; the loop ends through the break below.
    for (int start = 0; n > 0;) {
        int end = start;
        while (end < n && text[static_cast<size_t>(end)].code != U'\n')
            ++end;
        if (end < n)
            ++end; // the line break closes its paragraph
        Shaped::Paragraph p;
        p.start = start;
        p.end = end;
        out.paragraphs.push_back(std::move(p));
        if (end >= n)
            break;
        start = end;
    }
    // A text that ends with a line break has an empty last line.
    if (n > 0 && text.back().code == U'\n') {
        Shaped::Paragraph empty;
        empty.start = empty.end = n;
        out.paragraphs.push_back(std::move(empty));
    }

    for (auto& p : out.paragraphs) {
        for (int i = p.start; i < p.end; ++i) {
            char32_t c = text[static_cast<size_t>(i)].code;
            auto& ch = out.chars[static_cast<size_t>(i)];
            ch.face = settings.faces.For(text[static_cast<size_t>(i)].style);
            ch.newline = c == U'\n';
            ch.blank = ch.newline || unicode::IsWhiteSpace(c);
            // ICU and HarfBuzz count in UTF-16 units, the layout in characters, so both maps are
            // built here. For the characters 'a', U+1F600, 'b' in a paragraph starting at 0,
            // charUnit is {0, 1, 3} and unitChar is {0, 1, 1, 2}: both halves of the surrogate
            // pair lead back to one character.
            p.charUnit.push_back(static_cast<int>(p.text.size()));
            if (c > 0xFFFF) {
                p.text.push_back(static_cast<char16_t>(U16_LEAD(c)));
                p.text.push_back(static_cast<char16_t>(U16_TRAIL(c)));
                p.unitChar.push_back(i);
            } else {
                p.text.push_back(static_cast<char16_t>(c));
            }
            p.unitChar.push_back(i);
        }
        int32_t length = static_cast<int32_t>(p.text.size());
        if (length == 0)
            continue;
        // Direction: the paragraph's base level, and each character's embedding level.
        UErrorCode status = U_ZERO_ERROR;
        // Without the right-to-left setting, the first strongly directional character decides the
        // base level, and left to right applies when there is none. If the call fails, the levels
        // stay 0 and the paragraph is laid out left to right.
        ubidi_setPara(t.paragraph, p.text.data(), length, settings.isRightToLeftText ? UBIDI_RTL : UBIDI_DEFAULT_LTR,
                      nullptr, &status);
        if (U_SUCCESS(status)) {
            p.baseLevel = ubidi_getParaLevel(t.paragraph);
            UBiDiDirection direction = ubidi_getDirection(t.paragraph);
            // A wholly right-to-left paragraph counts too, because its lines are also drawn in
            // reverse of their logical order.
            p.mixed = direction != UBIDI_LTR;
            const UBiDiLevel* levels = direction == UBIDI_MIXED ? ubidi_getLevels(t.paragraph, &status) : nullptr;
            for (int i = p.start; i < p.end; ++i)
                out.chars[static_cast<size_t>(i)].level = levels && U_SUCCESS(status)
                                                              ? levels[p.charUnit[static_cast<size_t>(i - p.start)]]
                                                              : (direction == UBIDI_RTL ? 1 : 0);
        }
        // Where lines may wrap.
        if (t.breaks) {
            // This wraps the paragraph's buffer without copying it, so p.text must not change
            // while the iterator runs.
            icu::UnicodeString alias(false, p.text.data(), length);
            t.breaks->setText(alias);
            for (int32_t b = t.breaks->first(); b != icu::BreakIterator::DONE; b = t.breaks->next())
                if (b > 0 && b < length)
                    out.chars[static_cast<size_t>(p.unitChar[static_cast<size_t>(b)])].breakBefore = true;
            t.breaks->setText(icu::UnicodeString());
        }
        // Shaping: runs of one face and one level, with the paragraph around them as context.
        for (int a = p.start; a < p.end;) {
            auto& first = out.chars[static_cast<size_t>(a)];
            int b = a + 1;
            // A run ends at a change of face or direction because one hb_shape call takes one font
            // and one direction. The line break is kept out so that it never gets a glyph.
            while (b < p.end && out.chars[static_cast<size_t>(b)].face == first.face &&
                   out.chars[static_cast<size_t>(b)].level == first.level && !out.chars[static_cast<size_t>(b)].newline)
                ++b;
            // Line breaks and characters without a face keep an advance of 0 and no glyph.
            if (first.newline || !first.face) {
                a = b;
                continue;
            }
            unsigned offset = static_cast<unsigned>(p.charUnit[static_cast<size_t>(a - p.start)]);
            unsigned limit = b < p.end ? static_cast<unsigned>(p.charUnit[static_cast<size_t>(b - p.start)])
                                       : static_cast<unsigned>(length);
            hb_buffer_clear_contents(t.buffer);
            // Passing the whole paragraph with an offset, rather than the run alone, lets letters
            // join properly across a style change, as in Arabic. It also makes the cluster values
            // count from the paragraph's start, which is why they index unitChar directly below.
            hb_buffer_add_utf16(t.buffer, reinterpret_cast<const uint16_t*>(p.text.data()), length, offset,
                                static_cast<int>(limit - offset));
            // The direction must be set before guessing, which only fills in properties still
            // unset, here script and language.
            hb_buffer_set_direction(t.buffer, (first.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(t.buffer);
            hb_shape(first.face->Shaper(), t.buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(t.buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(t.buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                auto& ch = out.chars[static_cast<size_t>(p.unitChar[info[g].cluster])];
                // Several glyphs of one cluster add up on one character, for example a base letter
                // and its marks. For a ligature "fi" of 600 units, 'f' gets all 600 and 'i' keeps
                // 0. Only the first glyph of a cluster is remembered for the ink box.
                ch.advance += pos[g].x_advance;
                if (!ch.hasGlyph) {
                    ch.glyph = info[g].codepoint;
                    ch.hasGlyph = true;
                }
            }
            a = b;
        }
    }
}

namespace {

using Shaped = TextLayoutEngine::Shaped;
using Line = TextLayoutEngine::Line;

float Scale(const Shaped::Char& c, float size) {
    return c.face ? size / static_cast<float>(c.face->UnitsPerEm()) : 0;
}

// Widths of every character at a label size.
void Measure(const std::vector<StyledCharacter>& text, const TextLayoutSettings& s, float size, Shaped& shaped) {
    size_t n = text.size();
    shaped.width.resize(n);
    shaped.size.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& c = shaped.chars[i];
        float em = text[i].size.Resolve(size);
        shaped.size[i] = em;
        if (c.newline) {
            shaped.width[i] = 0;
            continue;
        }
        float w = static_cast<float>(c.advance) * Scale(c, em) + s.characterSpacing * 0.01f * em;
        if (c.blank)
            w += s.wordSpacing * 0.01f * em;
        shaped.width[i] = w;
    }
}

// Takes the extremes over every character of the line, trailing blanks and line break included, so
// one large character makes room for itself. Mixed faces may supply ascent, descent and height
// separately.
void LineMetrics(const Shaped& shaped, const TextLayoutSettings& s, float size, Line& line) {
    auto take = [&](const FontFace* face, float em) {
        if (!face)
            return;
        float k = em / static_cast<float>(face->UnitsPerEm());
        line.ascent = std::max(line.ascent, static_cast<float>(face->Ascender()) * k);
        line.descent = std::min(line.descent, static_cast<float>(face->Descender()) * k);
        line.height = std::max(line.height, static_cast<float>(face->LineHeight()) * k);
    };
    // Only the empty line after a closing line break, or one with no characters at all, gets here;
    // it takes the regular face at the label's size so that it still has a height.
    if (line.start == line.end) {
        take(s.faces.regular.get(), size);
        return;
    }
    for (int i = line.start; i < line.end; ++i)
        take(shaped.chars[static_cast<size_t>(i)].face, shaped.size[static_cast<size_t>(i)]);
}

// Breaks the measured text into lines no wider than `width` (when wrapping) and stacks them.
std::vector<Line> BreakLines(const Shaped& shaped, const TextLayoutSettings& s, float size, float width, bool wrap) {
    std::vector<Line> lines;
    auto close = [&](int paragraph, int start, int end, bool endsParagraph) {
        Line line;
        line.paragraph = paragraph;
        line.start = start;
        line.end = end;
        line.endsParagraph = endsParagraph;
        int visible = end;
        while (visible > start && shaped.chars[static_cast<size_t>(visible - 1)].blank)
            --visible;
        line.visibleEnd = visible;
        for (int i = start; i < visible; ++i)
            line.width += shaped.width[static_cast<size_t>(i)];
        LineMetrics(shaped, s, size, line);
        lines.push_back(line);
    };
    for (size_t pi = 0; pi < shaped.paragraphs.size(); ++pi) {
        const auto& p = shaped.paragraphs[pi];
        int lineStart = p.start, lastBreak = -1;
        float x = 0, xAtBreak = 0;
        for (int i = p.start; i < p.end; ++i) {
            const auto& c = shaped.chars[static_cast<size_t>(i)];
            if (c.newline)
                continue;
            // Recorded before the width test, so a break right before this character can be used
            // at once. The start of the line is no candidate, as breaking there would give an
            // empty line.
            if (i > lineStart && c.breakBefore) {
                lastBreak = i;
                xAtBreak = x;
            }
            float w = shaped.width[static_cast<size_t>(i)];
            // With width 50 and 10 per character, "aaa bbb" overflows at the second 'b': x is 50,
            // the last break is at 4 with xAtBreak 40, so [0, 4) closes and x becomes 10. Without
            // a break the line is split before the current character. A blank never starts a wrap,
            // so spaces may hang over the edge. The loop can run twice when this character alone
            // exceeds the width, and stops once it heads its line, so each line keeps at least one
            // character.
            while (wrap && !c.blank && i > lineStart && x + w > width + kFitSlack) {
                if (lastBreak > lineStart) {
                    close(static_cast<int>(pi), lineStart, lastBreak, false);
                    lineStart = lastBreak;
                    x -= xAtBreak;
                } else {
                    close(static_cast<int>(pi), lineStart, i, false);
                    lineStart = i;
                    x = 0;
                }
                lastBreak = -1;
            }
            x += w;
        }
        // Also runs for an empty paragraph, which therefore gets its own empty line.
        close(static_cast<int>(pi), lineStart, p.end, true);
    }
    float spacing = s.lineSpacing * 0.01f * size, paragraph = s.paragraphSpacing * 0.01f * size;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k == 0) {
            // Puts the top of the first line's ascent at 0; later baselines are further below and
            // so more negative.
            lines[k].baseline = -lines[k].ascent;
            continue;
        }
        const Line& previous = lines[k - 1];
        // The step is the previous line's height, or more if this line's ascent would run into the
        // previous descent: height 24 and descent -5 followed by ascent 36 gives max(24, 41) = 41.
        // Paragraph spacing applies only after a line that ends its paragraph.
        float step = std::max(previous.height, lines[k].ascent - previous.descent) + spacing +
                     (previous.endsParagraph ? paragraph : 0);
        lines[k].baseline = previous.baseline - step;
    }
    return lines;
}

// Distance from the top of the first line to the bottom of the last descent; the last line's extra
// leading is not counted.
float BlockHeight(const std::vector<Line>& lines) {
    return lines.empty() ? 0 : -(lines.back().baseline + lines.back().descent);
}

bool Fits(const std::vector<Line>& lines, float width, float height, bool wrap) {
    if (BlockHeight(lines) > height + kFitSlack)
        return false;
    // Widths are tested only without wrapping, since BreakLines has then ignored the width; with
    // wrapping the height decides.
    if (!wrap)
        for (const auto& l : lines)
            if (l.width > width + kFitSlack)
                return false;
    return true;
}

} // namespace

// Runs the stages in their fixed order and returns positions in the coordinates of `rect`. The
// preferred sizes and the overflow flag are taken before anything is cut, so they describe the
// whole text even when only part of it is placed.
TextLayout TextLayoutEngine::LayOut(const std::vector<StyledCharacter>& text, const TextLayoutSettings& s,
                                    const Rect& rect) {
    TextLayout result;
    float areaLeft = rect.xMin() + s.margin.left, areaRight = rect.xMax() - s.margin.right;
    float areaTop = rect.yMax() - s.margin.top, areaBottom = rect.yMin() + s.margin.bottom;
    // Margins wider than the rectangle give an area of size 0, not a negative one.
    float width = std::max(0.0f, areaRight - areaLeft), height = std::max(0.0f, areaTop - areaBottom);
    bool wrap = s.enableWordWrapping;
    Shaped shaped;
    Shape(text, s, shaped);

    // The size: the label's, or the largest of the auto-size range (in hundredths) at which the text fits.
    float size = std::clamp(std::isfinite(s.fontSize) ? s.fontSize : 0.0f, 0.0f, kMaxAutoSize);
    std::vector<Line> lines;
    if (s.enableAutoSizing) {
        // Whole hundredths make the search below exact and finite; values that are not finite
        // count as 0.
        auto hundredths = [](float v) {
            return static_cast<long>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, kMaxAutoSize) * 100));
        };
        long lo = hundredths(s.fontSizeMin), hi = std::max(lo, hundredths(s.fontSizeMax));
        auto fitsAt = [&](long k) {
            Measure(text, s, static_cast<float>(k) / 100, shaped);
            return Fits(BreakLines(shaped, s, static_cast<float>(k) / 100, width, wrap), width, height, wrap);
        };
        long chosen = lo;
        if (fitsAt(hi)) {
            chosen = hi;
        } else {
            // This relies on a text that fits at one size also fitting at smaller ones. From 1000
            // to 1004 with 1002 the largest fit: 1004 fails, 1002 fits, 1003 fails, and 10.02 is
            // chosen. The lower end is never tested, so it is used even when the text overflows
            // there. The full range takes about 20 trials.
            long a = lo, b = hi; // the answer lies in [a, b): a fits or is the floor, b does not fit
            while (b - a > 1) {
                long mid = a + (b - a) / 2;
                if (fitsAt(mid))
                    a = mid;
                else
                    b = mid;
            }
            chosen = a;
        }
        size = static_cast<float>(chosen) / 100;
    }
    result.fontSize = size;
    // The search leaves the widths of its last trial behind, which need not be the chosen size, so
    // they are measured again.
    Measure(text, s, size, shaped);

    // Preferred sizes: the widest unwrapped line, and the wrapped block's height.
    {
        auto unwrapped = BreakLines(shaped, s, size, 0, false);
        float widest = 0;
        for (const auto& l : unwrapped)
            widest = std::max(widest, l.width);
        result.preferredWidth = widest + s.margin.left + s.margin.right;
    }
    // This height depends on the rectangle's width through wrapping, unlike the preferred width
    // above.
    lines = BreakLines(shaped, s, size, width, wrap);
    result.preferredHeight = BlockHeight(lines) + s.margin.top + s.margin.bottom;
    result.overflowed = !Fits(lines, width, height, wrap);

    // Overflow: lines below the area and, without wrapping, characters past its right edge are cut; with an
    // ellipsis the last kept line ends in "…".
    std::vector<char> ellipsisOn(lines.size(), 0);
    if (s.overflowMode != TextOverflowModes::Overflow && result.overflowed) {
        size_t kept = 0;
        // Counts the leading lines whose descent still ends inside the area. If even the first
        // does not, no lines remain and no ellipsis is placed.
        while (kept < lines.size() && -(lines[kept].baseline + lines[kept].descent) <= height + kFitSlack)
            ++kept;
        bool cutBelow = kept < lines.size();
        lines.resize(kept);
        ellipsisOn.resize(kept);
        for (size_t k = 0; k < lines.size(); ++k) {
            Line& l = lines[k];
            // Besides the last kept line above a vertical cut, every line that is too wide gets
            // its own ellipsis.
            bool wantsEllipsis = s.overflowMode == TextOverflowModes::Ellipsis &&
                                 ((cutBelow && k + 1 == lines.size()) || l.width > width + kFitSlack);
            float room = width;
            float ellipsisWidth = 0;
            if (wantsEllipsis) {
                // The ellipsis borrows face and size from the line's last visible character. The
                // max covers a line of blanks only, where visibleEnd - 1 would fall before the
                // start.
                int last = std::max(l.start, l.visibleEnd - 1);
                const FontFace* face =
                    l.start < l.end ? shaped.chars[static_cast<size_t>(last)].face : s.faces.regular.get();
                float em = l.start < l.end ? shaped.size[static_cast<size_t>(last)] : size;
                if (face)
                    ellipsisWidth =
                        static_cast<float>(hb_font_get_glyph_h_advance(face->Shaper(), face->GlyphOf(kEllipsis))) * em /
                        static_cast<float>(face->UnitsPerEm());
                room = width - ellipsisWidth;
            }
            if (l.width > room + kFitSlack || wantsEllipsis) {
                // Keep the longest start of the line that fits the room.
                float x = 0;
                int keep = l.start;
                while (keep < l.visibleEnd && x + shaped.width[static_cast<size_t>(keep)] <= room + kFitSlack)
                    x += shaped.width[static_cast<size_t>(keep++)];
                if (keep < l.visibleEnd || wantsEllipsis) {
                    // Drops blanks in front of the cut so that the ellipsis touches the word. With
                    // width 50, an ellipsis of 10 and 10 per character, "abc def" first keeps "abc
                    // ", then "abc", and the line becomes 40 wide with its ellipsis.
                    while (keep > l.start && shaped.chars[static_cast<size_t>(keep - 1)].blank)
                        x -= shaped.width[static_cast<size_t>(--keep)];
                    l.visibleEnd = keep;
                    // Moving `end` as well as visibleEnd removes the cut characters from the
                    // result altogether, rather than leaving them as hidden ones.
                    l.end = keep;
                    l.width = x;
                }
            }
            if (wantsEllipsis) {
                ellipsisOn[k] = 1;
                // The width now includes the ellipsis, so alignment treats text and ellipsis as
                // one piece; placement has to subtract it again.
                l.width += ellipsisWidth;
            }
        }
    }

    // Placement.
    float blockHeight = BlockHeight(lines);
    float top = areaTop;
    // A block taller than the area makes the difference negative, so centred text sticks out
    // equally above and below.
    if (VerticalFlag(s.alignment) == 512)
        top = areaTop - (height - blockHeight) / 2;
    else if (VerticalFlag(s.alignment) == 1024)
        top = areaBottom + blockHeight;
    // Holds the last line on which each character was put in order. Comparing with the line number
    // spares clearing it for every line.
    std::vector<int> placedStamp(text.size(), -1);
    std::vector<int> map;
    Tools& t = *tools_;
    // The paragraph currently loaded in t.paragraph. It starts at -1 because Shape has left
    // another analysis there.
    int paragraphSet = -1;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        const auto& p = shaped.paragraphs[static_cast<size_t>(l.paragraph)];
        bool rtlBase = (p.baseLevel & 1) != 0;
        float x0 = areaLeft;
        if (HorizontalFlag(s.alignment) == 2)
            x0 = areaLeft + (width - l.width) / 2;
        else if (HorizontalFlag(s.alignment) == 4)
            x0 = areaRight - l.width;
        float baseline = top + l.baseline;
        TextLineInfo info;
        info.firstCharacterIndex = result.CharacterCount();
        info.width = l.width;
        info.baseline = baseline;
        info.ascender = baseline + l.ascent;
        info.descender = baseline + l.descent;

        auto place = [&](int i, float x, float advance, bool visible) {
            const auto& c = shaped.chars[static_cast<size_t>(i)];
            TextCharacterInfo ci;
            ci.character = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)].code : kEllipsis;
            ci.index = static_cast<int>(text[static_cast<size_t>(i)].sourceIndex);
            ci.lineNumber = static_cast<int>(k);
            ci.origin = {x, baseline};
            ci.advance = advance;
            ci.pointSize = shaped.size[static_cast<size_t>(i)];
            ci.style = text[static_cast<size_t>(i)].style;
            ci.color = text[static_cast<size_t>(i)].hasColor ? text[static_cast<size_t>(i)].color : s.color;
            // The box stays empty for hanging blanks and for characters without a face or glyph,
            // so they count as invisible, as does a glyph without ink.
            GlyphBox box = visible && c.face && c.hasGlyph ? c.face->Box(c.glyph) : GlyphBox{};
            ci.isVisible = visible && !c.blank && box.width > 0 && box.height > 0;
            if (ci.isVisible) {
                float k2 = Scale(c, ci.pointSize);
                float x0g = x + static_cast<float>(box.left) * k2, x1g = x0g + static_cast<float>(box.width) * k2;
                // `top` is the ink's height above the baseline and the box extends down from it:
                // baseline 100, top 700 and height 900 at scale 0.02 give y from 96 to 114.
                float y1g = baseline + static_cast<float>(box.top) * k2,
                      y0g = y1g - static_cast<float>(box.height) * k2;
                ci.bottomLeft = {x0g, y0g};
                ci.topLeft = {x0g, y1g};
                ci.topRight = {x1g, y1g};
                ci.bottomRight = {x1g, y0g};
            } else {
                // An invisible character gets a flat quad along the baseline, as wide as its
                // advance, so its corners still show where it stands.
                ci.bottomLeft = ci.topLeft = {x, baseline};
                ci.bottomRight = ci.topRight = {x + advance, baseline};
            }
            return ci;
        };

        // Visual order of the line's visible characters, left to right.
        std::vector<int> order;
        order.reserve(static_cast<size_t>(l.visibleEnd - l.start));
        if (p.mixed && l.visibleEnd > l.start) {
            UErrorCode status = U_ZERO_ERROR;
            if (paragraphSet != l.paragraph) {
                // The direction arguments must match those in Shape, or the order here would
                // disagree with the levels the text was shaped with.
                ubidi_setPara(t.paragraph, p.text.data(), static_cast<int32_t>(p.text.size()),
                              s.isRightToLeftText ? UBIDI_RTL : UBIDI_DEFAULT_LTR, nullptr, &status);
                paragraphSet = l.paragraph;
            }
            int32_t from = p.charUnit[static_cast<size_t>(l.start - p.start)];
            int32_t to = l.visibleEnd < p.end ? p.charUnit[static_cast<size_t>(l.visibleEnd - p.start)]
                                              : static_cast<int32_t>(p.text.size());
            ubidi_setLine(t.paragraph, from, to, t.line, &status);
            map.resize(static_cast<size_t>(to - from));
            if (U_SUCCESS(status))
                ubidi_getVisualMap(t.line, map.data(), &status);
            if (U_SUCCESS(status)) {
                // The map lists logical units from left to right, counted from the line's start,
                // hence `from +`. Two Latin letters followed by two Hebrew ones give {0, 1, 3, 2}.
                // Both halves of a surrogate pair appear in it, so the stamp keeps the second from
                // placing the character twice.
                for (int32_t logical : map) {
                    int i = p.unitChar[static_cast<size_t>(from + logical)];
                    if (placedStamp[static_cast<size_t>(i)] != static_cast<int>(k)) {
                        placedStamp[static_cast<size_t>(i)] = static_cast<int>(k);
                        order.push_back(i);
                    }
                }
            } else {
                // Makes the next line of this paragraph load it afresh; this line falls back to
                // logical order below.
                paragraphSet = -1;
            }
        }
        if (order.empty())
            for (int i = l.start; i < l.visibleEnd; ++i)
                order.push_back(i);

        // Indexed by logical position, so the result lists characters in text order although the
        // pen visits them in visual order.
        std::vector<TextCharacterInfo> placed(static_cast<size_t>(l.end - l.start));
        float ellipsisWidth = 0;
        TextCharacterInfo ellipsis;
        if (ellipsisOn.size() > k && ellipsisOn[k]) {
            int last = std::max(l.start, l.visibleEnd - 1);
            // -1 marks the empty line after a closing line break: it has no character to borrow
            // from, so the regular face, the label's size and its colour apply.
            int from = l.start < static_cast<int>(text.size()) ? last : -1;
            const FontFace* face = from >= 0 ? shaped.chars[static_cast<size_t>(from)].face : s.faces.regular.get();
            float em = from >= 0 ? shaped.size[static_cast<size_t>(from)] : size;
            if (face) {
                uint32_t glyph = face->GlyphOf(kEllipsis);
                float k2 = em / static_cast<float>(face->UnitsPerEm());
                ellipsisWidth = static_cast<float>(hb_font_get_glyph_h_advance(face->Shaper(), glyph)) * k2;
                GlyphBox box = face->Box(glyph);
                ellipsis.character = kEllipsis;
                ellipsis.index = -1;
                ellipsis.lineNumber = static_cast<int>(k);
                ellipsis.advance = ellipsisWidth;
                ellipsis.pointSize = em;
                ellipsis.style = from >= 0 ? text[static_cast<size_t>(from)].style : FontStyles::Normal;
                ellipsis.color = from >= 0 && text[static_cast<size_t>(from)].hasColor
                                     ? text[static_cast<size_t>(from)].color
                                     : s.color;
                ellipsis.isVisible = box.width > 0;
                // The ellipsis stands where reading ends: at the left edge in a right-to-left
                // paragraph, otherwise right after the text.
                float ex = rtlBase ? x0 : x0 + l.width - ellipsisWidth;
                float gx0 = ex + static_cast<float>(box.left) * k2, gx1 = gx0 + static_cast<float>(box.width) * k2;
                float gy1 = baseline + static_cast<float>(box.top) * k2,
                      gy0 = gy1 - static_cast<float>(box.height) * k2;
                ellipsis.origin = {ex, baseline};
                ellipsis.bottomLeft = {gx0, gy0};
                ellipsis.topLeft = {gx0, gy1};
                ellipsis.topRight = {gx1, gy1};
                ellipsis.bottomRight = {gx1, gy0};
            }
        }
        // Starts past an ellipsis on the left so that the text does not cover it.
        float pen = x0 + (rtlBase ? ellipsisWidth : 0);
        for (int i : order) {
            float w = shaped.width[static_cast<size_t>(i)];
            placed[static_cast<size_t>(i - l.start)] = place(i, pen, w, true);
            pen += w;
        }
        // Trailing blanks hang past the line's logical end and take no room.
        float hang = rtlBase ? x0 : x0 + l.width;
        for (int i = l.visibleEnd; i < l.end; ++i)
            placed[static_cast<size_t>(i - l.start)] = place(i, hang, shaped.width[static_cast<size_t>(i)], false);
        for (auto& ci : placed)
            result.characterInfo.push_back(ci);
        if (ellipsis.character == kEllipsis)
            result.characterInfo.push_back(ellipsis);
        info.characterCount = result.CharacterCount() - info.firstCharacterIndex;
        result.lineInfo.push_back(info);
    }

    // Bounds of what is drawn.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& ci : result.characterInfo) {
        if (!ci.isVisible)
            continue;
        // The first visible character seeds the bounds; starting from the zeros would wrongly
        // stretch them to the origin.
        if (!any) {
            minX = ci.bottomLeft.x;
            maxX = ci.topRight.x;
            minY = ci.bottomLeft.y;
            maxY = ci.topRight.y;
            any = true;
            continue;
        }
        minX = std::min(minX, ci.bottomLeft.x);
        maxX = std::max(maxX, ci.topRight.x);
        minY = std::min(minY, ci.bottomLeft.y);
        maxY = std::max(maxY, ci.topRight.y);
    }
    // With nothing drawn the bounds have no size but still lie at the area's left edge and the top
    // of the block.
    result.textBounds = any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{areaLeft, top, 0, 0};
    return result;
}

} // namespace host
