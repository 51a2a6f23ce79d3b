#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "math/Math.hpp"

namespace host {

enum class FontStyles : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasStyle(FontStyles set, FontStyles flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// A size a <size> tag sets: the label's own size, a size in canvas units ("20", "20px"), a share of the
// label's size ("150%", "1.5em") or the label's size plus or minus some units ("+4", "-4").
struct TagSize {
    enum class Kind : uint8_t { Inherit, Absolute, Relative, Offset } kind = Kind::Inherit;
    float value = 0;
    float Resolve(float labelSize) const;
    bool operator==(const TagSize&) const = default;
};

// One character of a label's text with the tags around it applied. Tags themselves are never characters.
struct StyledCharacter {
    char32_t code = 0;
    // The position of the character in the source text, in UTF-16 units.
    uint32_t sourceIndex = 0;
    FontStyles style = FontStyles::Normal;
    TagSize size;
    bool hasColor = false;
    Color color;
};

// Splits a label's text into its characters and the rich-text tags that style them: <b>, <i>, <u>, <s>,
// <color=...> (#RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name), <size=...>, <br> (a line break), and the
// other tag names a style sheet may use (kept out of the text without an effect here). Each tag kind has its
// own stack, so closings in another order than their openings ("<b><size=20px>Hi</b></size>") close what
// they name; a closing without its opening is dropped. A '<' that starts no tag of those names is text.
// The text's own style is `base`. Bad UTF-8 reads as U+FFFD; carriage returns are dropped.
std::vector<StyledCharacter> ParseRichText(std::string_view utf8, FontStyles base = FontStyles::Normal,
                                           bool richText = true);

} // namespace host
