/*
 * Turns marked-up UTF-8 text into a flat list of characters, each carrying the style, size and
 * color in force where it stood. ParseRichText walks the UTF-16 form once; at each '<' it asks
 * ReadTag for a tag, and without one the '<' is emitted as text. Bold and italic tags move
 * counters, color and size tags push and pop stacks, and the next emitted character reads all
 * four. Known tags with no effect here still vanish from the text. Sizes stay symbolic until
 * Resolve is given a label size.
 */
#include "text/RichTextMarkup.hpp"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "text/Text.hpp"
#include "text/Unicode.hpp"

namespace host {

// For a label of size 20, a relative 1.5 gives 30, an offset of -4 gives 16, and an offset of -30
// is held at 0.
float TagSize::Resolve(float labelSize) const {
    switch (kind) {
    case Kind::Absolute:
        return value;
    case Kind::Relative:
        return labelSize * value;
    case Kind::Offset:
        return std::max(0.0f, labelSize + value);
    case Kind::Inherit:
        break;
    }
    return labelSize;
}

namespace {

// Tag names that are markup, never text. Only the first few change the layout here.
constexpr std::array<std::string_view, 33> kTagNames = {
    "b",      "i",     "u",       "s",           "color",       "size",       "br",        "align",     "alpha",
    "cspace", "font",  "indent",  "line-height", "line-indent", "lowercase",  "uppercase", "smallcaps", "mark",
    "mspace", "nobr",  "noparse", "sub",         "sup",         "voffset",    "width",     "style",     "margin",
    "pos",    "space", "link",    "rotate",      "allcaps",     "font-weight"};

// A tag's text stays below this many UTF-16 units; a longer run after '<' is text.
constexpr size_t kMaxTagLength = 128;

struct Tag {
    bool closing = false;
    std::string name;
    std::string value;
    size_t length = 0; // from '<' to '>' inclusive
};

// Gives nothing when the '<' at `at` does not open a known tag, which tells the caller to treat it
// as plain text.
std::optional<Tag> ReadTag(const std::u16string& text, size_t at) {
    size_t end = std::min(text.size(), at + kMaxTagLength);
    size_t close = std::u16string::npos;
    for (size_t i = at + 1; i < end; ++i) {
        // In "1 < 2 <b>" the first '<' is given up here, so the second still gets its own try.
        if (text[i] == u'<')
            return std::nullopt;
        if (text[i] == u'>') {
            close = i;
            break;
        }
    }
    if (close == std::u16string::npos)
        return std::nullopt;
    Tag tag;
    size_t i = at + 1;
    if (i < close && text[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    // Letters are folded to lower case, and the name ends at the first character that is neither a
    // letter nor a hyphen: "SIZE=20" gives "size" and leaves i on the '='.
    while (i < close &&
           ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z') || text[i] == u'-')) {
        tag.name += static_cast<char>(text[i] >= u'A' && text[i] <= u'Z' ? text[i] - u'A' + u'a' : text[i]);
        ++i;
    }
    if (tag.name.empty() || std::find(kTagNames.begin(), kTagNames.end(), tag.name) == kTagNames.end())
        return std::nullopt;
    // After the name may come the '>', an '=' with a value, or a space, after which the rest is
    // ignored; "</b=1>" and "<b1>" stay text.
    if (i < close) {
        if (text[i] == u'=' && !tag.closing)
            tag.value = unicode::Utf16ToUtf8(std::u16string_view(text).substr(i + 1, close - i - 1));
        else if (text[i] != u' ')
            return std::nullopt;
    }
    // The size test keeps a lone quote from counting as its own partner.
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') &&
        tag.value.back() == tag.value.front())
        tag.value = tag.value.substr(1, tag.value.size() - 2);
    tag.length = close - at + 1;
    return tag;
}

// The whole text must be a finite number: "12x" fails, "+12" fails because from_chars takes no
// plus sign, and "inf" and "nan" are read but then refused.
std::optional<float> Number(std::string_view s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<TagSize> ReadSize(std::string_view v) {
    using K = TagSize::Kind;
    if (v.empty())
        return std::nullopt;
    auto strip = [&](std::string_view unit) {
        if (v.size() > unit.size() && v.substr(v.size() - unit.size()) == unit) {
            v.remove_suffix(unit.size());
            return true;
        }
        return false;
    };
    K kind = K::Absolute;
    float factor = 1;
    // Units are tested before signs: "150%" becomes a relative 1.5 and "2em" a relative 2, while
    // "+20%" keeps its plus and fails in Number.
    if (strip("px")) {
    } else if (strip("%")) {
        kind = K::Relative;
        factor = 0.01f;
    } else if (strip("em")) {
        kind = K::Relative;
    } else if (v[0] == '+' || v[0] == '-') {
        kind = K::Offset;
        if (v[0] == '+')
            v.remove_prefix(1);
    }
    auto n = Number(v);
    if (!n || (kind != K::Offset && *n < 0))
        return std::nullopt;
    // A size beyond any screen is held at a bound, so that a hostile tag cannot ask for huge glyphs.
    return TagSize{kind, std::clamp(*n * factor, -10000.0f, 10000.0f)};
}

std::optional<Color> ReadColor(std::string_view v) {
    static constexpr std::pair<std::string_view, Color> named[] = {{"black", {0, 0, 0, 1}},
                                                                   {"blue", {0, 0, 1, 1}},
                                                                   {"green", {0, 1, 0, 1}},
                                                                   {"orange", {1, 0.5f, 0, 1}},
                                                                   {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                                                   {"red", {1, 0, 0, 1}},
                                                                   {"white", {1, 1, 1, 1}},
                                                                   {"yellow", {1, 0.92f, 0.016f, 1}}};
    for (auto& [name, c] : named)
        if (v == name)
            return c;
    if (v.empty() || v[0] != '#')
        return std::nullopt;
    v.remove_prefix(1);
    std::array<float, 4> channel{1, 1, 1, 1};
    // One digit per channel for 3 or 4 digits, two for 6 or 8; with 3 or 6 the alpha keeps its 1.
    size_t digits = v.size() == 3 || v.size() == 4 ? 1 : v.size() == 6 || v.size() == 8 ? 2 : 0;
    if (digits == 0)
        return std::nullopt;
    for (size_t c = 0; c < v.size() / digits; ++c) {
        int value = 0;
        for (size_t d = 0; d < digits; ++d) {
            int h = text::HexDigit(v[c * digits + d]);
            if (h < 0)
                return std::nullopt;
            value = value * 16 + h;
        }
        // A single digit stands for itself doubled, which is 17 times its value: in "#f80" the 8
        // becomes 0x88, or 136 / 255.
        channel[c] = digits == 1 ? static_cast<float>(value * 17) / 255.0f : static_cast<float>(value) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

} // namespace

std::vector<StyledCharacter> ParseRichText(std::string_view utf8, FontStyles base, bool richText) {
    std::u16string text = unicode::Utf8ToUtf16(utf8);
    std::vector<StyledCharacter> out;
    out.reserve(text.size());
    // Counters let tags nest: in "<b><b>x</b>y</b>" the y is still bold. They stop at 0, so a
    // stray closing tag does not cancel a later opening one.
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<TagSize> sizes;
    auto style = [&] {
        // Tags add to the base style; closing one cannot remove a bold that the base has.
        FontStyles s = base;
        if (bold > 0)
            s = s | FontStyles::Bold;
        if (italic > 0)
            s = s | FontStyles::Italic;
        return s;
    };
    auto emit = [&](char32_t code, size_t index) {
        StyledCharacter c;
        c.code = code;
        // Counts UTF-16 units of the converted text with its tags, not bytes of `utf8`.
        c.sourceIndex = static_cast<uint32_t>(index);
        c.style = style();
        if (!sizes.empty())
            c.size = sizes.back();
        if (!colors.empty()) {
            c.hasColor = true;
            c.color = colors.back();
        }
        out.push_back(c);
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == u'<') {
            if (auto tag = ReadTag(text, i)) {
                const std::string& n = tag->name;
                if (n == "br") {
                    if (!tag->closing)
                        emit(U'\n', i);
                } else if (n == "b") {
                    bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
                } else if (n == "i") {
                    italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
                } else if (n == "color") {
                    if (tag->closing) {
                        if (!colors.empty())
                            colors.pop_back();
                    } else if (auto c = ReadColor(tag->value)) {
                        colors.push_back(*c);
                    }
                } else if (n == "size") {
                    if (tag->closing) {
                        if (!sizes.empty())
                            sizes.pop_back();
                    } else if (auto s = ReadSize(tag->value)) {
                        sizes.push_back(*s);
                    }
                }
                i += tag->length;
                continue;
            }
        }
        size_t at = i;
        UChar32 c;
        // Joins a surrogate pair into one code point and moves i past it, while `at` keeps the
        // index of the first unit.
        U16_NEXT(text.data(), i, text.size(), c);
        // Dropped, so that "\r\n" yields a single line break.
        if (c == u'\r')
            continue;
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        emit(static_cast<char32_t>(c), at);
    }
    return out;
}

} // namespace host
