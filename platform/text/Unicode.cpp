/*
 * Converts text between UTF-8 and UTF-16 and builds the other text operations on that pair. The
 * UTF-8 forms of lower-casing, trimming and edit distance convert to UTF-16, call their UTF-16
 * overload and convert back where text is returned. ICU failures are not reported to the caller:
 * conversion gives an empty text, while splitting and comparing fall back to plainer rules. The
 * one shared object is the root collator, made at the first comparison.
 */
#include "text/Unicode.hpp"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace host::unicode {

std::u16string Utf8ToUtf16(std::string_view utf8) {
    if (utf8.empty())
        return {};
    // A UTF-8 text never needs more UTF-16 units than it has bytes.
    std::u16string out(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    // Pure ASCII fills the buffer exactly and leaves no room for a terminator. ICU reports that as
    // a warning, which U_FAILURE does not count, so the result is kept.
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    if (utf16.empty())
        return {};
    // Three bytes a unit is the worst case: a single unit, U+FFFD included, takes at most 3, and a
    // surrogate pair takes 4 of its 6.
    std::string out(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

size_t Utf16Length(std::string_view utf8) {
    return Utf8ToUtf16(utf8).size();
}

std::string TruncateUtf16(std::string_view utf8, size_t units) {
    std::u16string text = Utf8ToUtf16(utf8);
    // Text that fits is returned byte for byte, without the round trip through UTF-16.
    if (text.size() <= units)
        return std::string(utf8);
    size_t end = units;
    // Here the text is longer than `units`, so text[end] exists. With "a😀" and 2 units, text[1] is
    // a lead and text[2] its trail, so the cut moves back to 1 and "a" is left.
    if (end > 0 && U16_IS_LEAD(text[end - 1]) && U16_IS_TRAIL(text[end]))
        --end;
    return Utf16ToUtf8(std::u16string_view(text).substr(0, end));
}

std::vector<std::string> Characters(std::string_view utf8) {
    std::vector<std::string> out;
    const std::u16string text = Utf8ToUtf16(utf8);
    if (text.empty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A read-only alias of `text`, not a copy: both must stay unchanged while the iterator runs.
    const icu::UnicodeString whole(false, text.data(), static_cast<int32_t>(text.size()));
    if (U_FAILURE(status) || !it) {
        // No break rules: one code point a character.
        for (size_t i = 0; i < text.size();) {
            size_t start = i;
            UChar32 c;
            U16_NEXT(text.data(), i, text.size(), c);
            out.push_back(Utf16ToUtf8(std::u16string_view(text).substr(start, i - start)));
        }
        return out;
    }
    it->setText(whole);
    int32_t start = it->first();
    // Each pair of neighbouring boundaries encloses one character. "e", a combining acute and "x"
    // have boundaries 0, 2 and 3, which gives two entries.
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(Utf16ToUtf8(
            std::u16string_view(text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start))));
    return out;
}

std::u16string ToLowerInvariant(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        UChar32 lower = u_tolower(c);
        if (U16_LENGTH(lower) != U16_LENGTH(c))
            lower = c;
        if (U16_LENGTH(lower) == 1) {
            out.push_back(static_cast<char16_t>(lower));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(lower)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(lower)));
        }
    }
    return out;
}

// The length in UTF-16 units is kept but the byte length may not be: "İ" has two bytes, its "i"
// one.
std::string ToLowerInvariant(std::string_view utf8) {
    return Utf16ToUtf8(ToLowerInvariant(Utf8ToUtf16(utf8)));
}

bool IsWhiteSpace(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::u16string Trim(std::u16string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end) {
        size_t next = begin;
        UChar32 c;
        U16_NEXT(text.data(), next, end, c);
        if (!IsWhiteSpace(static_cast<char32_t>(c)))
            break;
        begin = next;
    }
    while (end > begin) {
        size_t previous = end;
        UChar32 c;
        // `begin` is the lower bound, so the backward scan stays out of what the first loop
        // removed. For all-white text that loop has already reached `end`, and the result is
        // empty.
        U16_PREV(text.data(), begin, previous, c);
        if (!IsWhiteSpace(static_cast<char32_t>(c)))
            break;
        end = previous;
    }
    return std::u16string(text.substr(begin, end - begin));
}

std::string Trim(std::string_view utf8) {
    return Utf16ToUtf8(Trim(Utf8ToUtf16(utf8)));
}

bool IsBlank(std::string_view utf8) {
    return Trim(Utf8ToUtf16(utf8)).empty();
}

namespace {
// The root collator is immutable once made and ICU's compare is safe from any thread, so one is made for the
// process; it holds no state of a run.
const icu::Collator* RootCollator() {
    // Initialised once, even when threads race to it. A failure is kept too: the pointer stays
    // null and Compare uses its fallback for the rest of the process.
    static const std::unique_ptr<const icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            c.reset();
        return std::unique_ptr<const icu::Collator>(std::move(c));
    }();
    return collator.get();
}
} // namespace

int Compare(std::string_view a, std::string_view b) {
    if (const icu::Collator* c = RootCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status))
            return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    }
    // Byte order, which for UTF-8 is code point order. Here only identical bytes give 0, while the
    // collator may also call differing bytes equal.
    return a < b ? -1 : a > b ? 1 : 0;
}

size_t EditDistance(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size())
        std::swap(a, b);
    // b is the shorter text: one row over it, updated in place.
    std::vector<size_t> row(b.size() + 1);
    // Row 0 is the distance from an empty start of `a` to each start of `b`: 0, 1, 2 and so on.
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous row's value; it must be saved before the overwrite,
            // as it is the diagonal for j + 1. For "cat" and "at" the row goes 0 1 2, 1 1 2, 2 1
            // 2, 3 2 1, so the distance is 1.
            size_t above = row[j];
            size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

size_t EditDistance(std::string_view a, std::string_view b) {
    return EditDistance(Utf8ToUtf16(a), Utf8ToUtf16(b));
}

} // namespace host::unicode
