#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host::unicode {

// Unicode text helpers on ICU, the one place that knows case, white space, collation and UTF-16. Reader-facing
// text (titles, names, search words) goes through these; host::text's ASCII helpers are for protocol text.
// Bad UTF-8 (and an unpaired surrogate in UTF-16) reads as U+FFFD, never as an error.

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The text's length in UTF-16 code units, as the platform's strings count it.
size_t Utf16Length(std::string_view utf8);

// The longest start of the text of at most `units` UTF-16 code units that does not cut a character in two
// (a surrogate pair stays whole).
std::string TruncateUtf16(std::string_view utf8, size_t units);

// The user-perceived characters of the text (ICU's grapheme clusters: a letter with its accents, a
// flag or a picture character with its modifiers), each as UTF-8, in order.
std::vector<std::string> Characters(std::string_view utf8);

// Lower case by the invariant culture: each code point's simple lower-case mapping, the same for every
// language ("I" is "i" also in Turkish, "İ" is "i", "ß" stays "ß"). A mapping that would change the number of
// UTF-16 units keeps the code point, so the length in UTF-16 units never changes.
std::u16string ToLowerInvariant(std::u16string_view text);
std::string ToLowerInvariant(std::string_view utf8);

// Whether the code point has Unicode's White_Space property (ASCII blanks, no-break and ideographic spaces,
// line and paragraph separators, ...; not the zero-width space).
bool IsWhiteSpace(char32_t c);
// Leading and trailing white space removed.
std::u16string Trim(std::u16string_view text);
std::string Trim(std::string_view utf8);
// Whether the text holds nothing but white space (the empty text included).
bool IsBlank(std::string_view utf8);

// The root collation's order (the language-neutral order of Unicode's collation algorithm, accents after
// base letters): negative when a sorts before b, 0 when they are equal, positive after.
int Compare(std::string_view a, std::string_view b);

// The Levenshtein distance (insertion, deletion and substitution each cost 1) over UTF-16 code units,
// compared exactly; against an empty text it is the other text's length. One row of the shorter length + 1.
size_t EditDistance(std::u16string_view a, std::u16string_view b);
size_t EditDistance(std::string_view a, std::string_view b);

} // namespace host::unicode
