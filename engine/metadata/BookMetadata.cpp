/*
 * Converts book metadata to and from JSON and handles the two-part engine version it can be
 * compared by. One Fields method serves both directions: FromJson runs it with a reading visitor,
 * ToJson with a writing one, so a key changed there changes both what is accepted and what is
 * produced. A document that is no JSON object throws, while an unnamed orientation is logged and
 * replaced.
 */
#include "engine/metadata/BookMetadata.hpp"

#include <charconv>
#include <stdexcept>

#include "log/Log.hpp"
#include "text/Text.hpp"
#include "json/JsonReader.hpp"

namespace Wendle::Engine {
namespace {
// A decimal 32-bit integer with optional surrounding white space and a leading sign; 0 when it does not parse.
int32_t ParsePart(std::string_view part) {
    // The view below points into this string, so it must live as long as the view is used.
    std::string trimmed = host::text::Trim(part);
    std::string_view s = trimmed;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return 0;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // Stops long digit runs before the 64-bit value can overflow. The bound is one above
        // INT32_MAX so that "-2147483648" gets through; the same digits without the minus are
        // turned down by the range check after the sign is applied.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<int32_t>(value);
}
// An enum variable can hold a number that none of its names has, so the value is looked up in the
// name table.
bool IsNamedOrientation(BookMetadata::DesiredOrientation value) {
    for (auto& [named, name] : host::EnumNames<BookMetadata::DesiredOrientation>::values)
        if (named == value)
            return true;
    return false;
}
} // namespace

// "2.5.1" gives 2 and 5, with everything after the second dot ignored. Text without a dot, such as
// "3", leaves both members at their defaults. A part that does not parse becomes 0 without
// affecting the other: "4.x" gives 4 and 0.
BookMetadata::EngineVersion::EngineVersion(std::string_view text) {
    if (text.empty())
        return;
    size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return;
    std::string_view rest = text.substr(dot + 1);
    size_t next = rest.find('.');
    major = ParsePart(text.substr(0, dot));
    minor = ParsePart(next == std::string_view::npos ? rest : rest.substr(0, next));
}

// Compares the parts as numbers, major first, so 1.10 comes after 1.9, which a text comparison
// would reverse.
int BookMetadata::EngineVersion::CompareTo(const EngineVersion& o) const {
    if (major != o.major)
        return major < o.major ? -1 : 1;
    if (minor != o.minor)
        return minor < o.minor ? -1 : 1;
    return 0;
}

std::string BookMetadata::EngineVersion::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor);
}

// For 2.5 this is 794 ^ 5 = 799. The arithmetic is unsigned because signed overflow is undefined
// in C++, and a large major can exceed 32 bits.
int32_t BookMetadata::EngineVersion::Hash() const {
    // major * 397 ^ minor, wrapping in 32 bits.
    uint32_t h = static_cast<uint32_t>(major) * 397u ^ static_cast<uint32_t>(minor);
    return static_cast<int32_t>(h);
}

void BookMetadata::Translation::Fields(host::FieldVisitor& v) {
    v.Field("language", language);
    v.Field("publishers", publishers);
    v.Field("title", title);
    v.Field("description", description);
    v.Field("screenshots", screenshots);
    v.Field("innerCover", innerCover);
    v.Field("assetBundlesTotalSizeMB", assetBundlesTotalSizeMB);
    v.Field("assetBundles", assetBundles);
    v.Field("innerCoverAssetBundle", innerCoverAssetBundle);
    v.Field("hasNarration", hasNarration);
}

void BookMetadata::Fields(host::FieldVisitor& v) {
    v.Field("version", version);
    v.Field("stage", stage);
    v.Field("id", id);
    v.Field("titleType", titleType);
    v.Field("isSilent", isSilent);
    v.Field("isPreview", isPreview);
    v.Field("authors", authors);
    v.Field("support", support);
    v.Field("require", require);
    v.Field("tags", tags);
    v.Field("systemTags", systemTags);
    v.Field("minimumEngineVersion", minimumEngineVersion);
    v.Field("seriesId", seriesId);
    v.Field("seriesVolumeNumber", seriesVolumeNumber);
    v.Field("translations", translations);
    v.Field("hashtagIds", hashtagIds);
    v.Field("desiredOrientation", desiredOrientation);
}

BookMetadata BookMetadata::FromJson(const std::string& text, const std::string& source) {
    auto read = host::TryReadJson(text, host::json_limits::BookMetadata, source);
    // The first test must come first, as the value is used only when the read succeeded; the
    // detail is added to the message just for a failed read.
    if (!read || !read.value->is_object())
        throw std::runtime_error("The " + source + " is not a JSON object" + (read ? "" : " (" + read.detail + ")") +
                                 ".");
    host::Json& doc = *read.value;
    BookMetadata record;
    host::FieldVisitor reader(true, doc, nullptr, source);
    record.Fields(reader);
    // A number the enumeration does not name would be written back as text that no reader accepts, so it
    // is refused here, like any other bad value, and the default kept.
    if (!IsNamedOrientation(record.desiredOrientation)) {
        host::Log::Error(
            source + ", field 'desiredOrientation': " + std::to_string(static_cast<int>(record.desiredOrientation)) +
            " is not a value of the enumeration.");
        record.desiredOrientation = DesiredOrientation::Auto;
    }
    return record;
}

std::string BookMetadata::ToJson() const {
    host::Json doc = host::Json::object();
    host::FieldVisitor writer(false, doc, nullptr, "book metadata");
    // Fields is not const because the same method fills the record when reading, hence the cast in
    // this const method.
    const_cast<BookMetadata*>(this)->Fields(writer);
    return doc.dump();
}

} // namespace Wendle::Engine
