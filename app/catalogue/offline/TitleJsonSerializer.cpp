/*
 * Turns cloud records into the text of the offline catalogue files and back. On the way out
 * ToObject flattens each record into a plain structure, JsonHelper makes text of the list, and
 * Write replaces the file. On the way in ReadFile gets the text from ReadAllText, has it parsed,
 * and hands the structures to TitlesOf or ContentOf, which call FromObject for each item. The
 * plain structures have no optional parts, so a part that a record lacks is either left out of a
 * list or stored empty, and optional parts read back as present.
 */
#include "app/catalogue/offline/TitleJsonSerializer.hpp"

#include <filesystem>
#include <stdexcept>

#include "app/catalogue/offline/JsonHelper.hpp"
#include "app/codecs/Base64.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "json/JsonReader.hpp"
#include "json/Utf8.hpp"

namespace fs = std::filesystem;

namespace Orlind::App {
namespace {

using namespace Backend;

// XOR with a constant undoes itself, so this serves both directions: 'h' (0x68) becomes 0x32, and
// 0x32 becomes 0x68 again. The result can hold control bytes, even zero ('Z' is 0x5A), so it is
// stored only after Base64 encoding.
std::string Scramble(std::string bytes) {
    for (char& c : bytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ TitleJsonSerializer::xorConstant);
    return bytes;
}

[[noreturn]] void Fail(const std::string& place, const std::string& what) {
    throw std::runtime_error(place + " " + what);
}

// The JSON reader takes a date's value as it finds it, so its range is first tested here. The
// exception is rethrown through Fail to put the member's place in front of the reason.
host::DateTime DateAt(const JsonDateTime& date, const std::string& place) {
    try {
        return date.ToDateTime();
    } catch (const std::out_of_range& e) {
        Fail(place, std::string("is out of range: ") + e.what());
    }
}

void Write(const std::string& filePath, const std::string& text) {
    if (auto written = host::files::WriteAtomically(filePath, text); !written)
        throw std::runtime_error("The offline catalogue file could not be written: " + written.error);
}

// Reads and converts one file, with its generation; every fault names the file.
template <class T, class Convert> auto ReadFile(const std::string& filePath, Convert convert) {
    std::string text = TitleJsonSerializer::ReadAllText(filePath);
    // The type of the first half follows from what `convert` returns: a vector for TitlesOf, a map
    // for ContentOf.
    std::pair<decltype(convert(std::vector<T>{})), std::string> result{};
    // An empty file is a valid state, the one ReadAllText creates for a missing file, and gives no
    // items and an empty generation without being parsed.
    if (text.empty())
        return result;
    // The path goes to the JSON reader for its own message, so a parse error is thrown outside the
    // try block below and is not wrapped again.
    auto read = host::TryReadJson(text, host::json_limits::OfflineCatalogue, filePath);
    if (!read)
        throw std::runtime_error(read.error);
    // Faults found during conversion name only a place such as "Items[3].Path"; the handler adds
    // the file.
    try {
        result.first = convert(JsonHelper<T>::FromJson(*read.value));
        result.second = JsonHelper<T>::GenerationOf(*read.value);
        return result;
    } catch (const std::exception& e) {
        throw std::runtime_error("The offline catalogue file '" + filePath + "' cannot be read: " + e.what() + ".");
    }
}

// Repeated ids are kept, since the result is a list; ContentOf, which builds a map, refuses them.
std::vector<TitleJsonSerializer::TitlePtr> TitlesOf(std::vector<TitleDataObject> objects) {
    std::vector<TitleJsonSerializer::TitlePtr> titles;
    titles.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        titles.push_back(std::make_shared<TitleData>(
            TitleJsonSerializer::FromObject(objects[i], "Items[" + std::to_string(i) + "]")));
    return titles;
}

std::map<std::string, TitleJsonSerializer::ContentPtr> ContentOf(std::vector<TitleContentMetaDataObject> objects) {
    std::map<std::string, TitleJsonSerializer::ContentPtr> content;
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string at = "Items[" + std::to_string(i) + "]";
        auto record = std::make_shared<const TitleContentMetaData>(TitleJsonSerializer::FromObject(objects[i], at));
        // emplace leaves an existing entry alone and returns false, so a repeated id is caught
        // here and does not silently drop the later record.
        if (!content.emplace(record->Id, record).second)
            Fail(at, "repeats the title id " + host::QuoteForMessage(record->Id));
    }
    return content;
}

} // namespace

// An unusable path costs only the path: the key, time and size are still stored. An empty path is
// stored as empty without a warning.
ContentDataReferenceObject TitleJsonSerializer::ToObject(const ContentDataReference& record) {
    ContentDataReferenceObject o;
    o.Key = record.Key;
    o.Timestamp = JsonDateTime::FromDateTime(record.Timestamp);
    o.SizeBytes = record.SizeBytes;
    const Uri uri = record.Path();
    if (uri.IsValid())
        o.Path = Base64::Encode(Scramble(uri.ToString()));
    else if (!record.path.empty())
        host::Log::Warning("The path of the content reference " + record.Key +
                           " is not a URI; it is stored in the offline catalogue without a path.");
    return o;
}

TranslationDataObject TitleJsonSerializer::ToObject(const TranslationData& record) {
    TranslationDataObject o;
    o.Title = record.Title;
    // A missing cover becomes a default reference with an empty key and path, which FromObject
    // turns into a cover that is present but empty. The title overload skips such translations
    // before they get here.
    if (record.CoverAsset)
        o.CoverAsset = ToObject(*record.CoverAsset);
    o.HasNarration = record.HasNarration;
    o.Description = record.Description;
    o.Publishers = record.Publishers;
    return o;
}

TitleDataObject TitleJsonSerializer::ToObject(const TitleData& record) {
    TitleDataObject o;
    o.Id = record.Id;
    o.HashtagIds = record.HashtagIds;
    o.TitleType = record.TitleType;
    o.LegacyId = record.LegacyId;
    o.Authors = record.Authors;
    o.Illustrators = record.Illustrators;
    if (record.OriginCountryIds)
        o.OriginCountryIds = *record.OriginCountryIds;
    o.OrlindRelease = JsonDateTime::FromDateTime(record.OrlindRelease);
    for (auto& screenshot : record.Screenshots)
        o.Screenshots.push_back(ToObject(screenshot));
    o.Tags = record.Tags;
    o.Version = record.Version;
    o.EngineVersion = record.EngineVersion;
    // The stored form cannot mark a cover as missing, so a translation without one would read back
    // with an empty cover. Skipping it means that the language is absent after a round trip.
    if (record.Translations)
        for (auto& [language, translation] : *record.Translations)
            if (translation.CoverAsset)
                o.Translations.push_back({language, ToObject(translation)});
    o.Orientation = record.orientation;
    return o;
}

TitleContentMetaDataObject TitleJsonSerializer::ToObject(const TitleContentMetaData& record) {
    TitleContentMetaDataObject o;
    o.Id = record.Id;
    // Only 0 and 1 are accepted when this is read back, so a new content type also needs the check
    // in FromObject widened.
    o.Type = static_cast<int32_t>(record.Type);
    if (record.Platform)
        for (auto& [platform, reference] : *record.Platform)
            o.Platform.push_back({platform, ToObject(reference)});
    return o;
}

ContentDataReference TitleJsonSerializer::FromObject(const ContentDataReferenceObject& o, const std::string& place) {
    ContentDataReference record;
    record.Key = o.Key;
    record.SizeBytes = o.SizeBytes;
    record.Timestamp = DateAt(o.Timestamp, place + ".Timestamp");
    // Undoes the steps of ToObject in reverse: Base64, then XOR, then the URI. An empty path skips
    // all of them and leaves the record's path unset.
    if (!o.Path.empty()) {
        auto bytes = Base64::Decode(o.Path);
        if (!bytes)
            Fail(place + ".Path", "is not Base64");
        std::string text = Scramble(std::move(*bytes));
        // Any byte sequence can be valid Base64, so the unscrambled bytes are checked as text
        // before a Uri is built from them.
        if (!host::IsValidUtf8(text))
            Fail(place + ".Path", "does not decode to UTF-8 text");
        Uri uri(text);
        if (!uri.IsValid())
            Fail(place + ".Path", "does not decode to a URI");
        record.SetPath(uri);
    }
    return record;
}

TranslationData TitleJsonSerializer::FromObject(const TranslationDataObject& o, const std::string& place) {
    TranslationData record;
    record.Title = o.Title;
    // The cover is set even when the stored reference is empty, so a translation read from a file
    // has one.
    record.CoverAsset = FromObject(o.CoverAsset, place + ".CoverAsset");
    record.HasNarration = o.HasNarration;
    record.Description = o.Description;
    record.Publishers = o.Publishers;
    return record;
}

TitleData TitleJsonSerializer::FromObject(const TitleDataObject& o, const std::string& place) {
    TitleData record;
    record.Id = o.Id;
    record.HashtagIds = o.HashtagIds;
    record.TitleType = o.TitleType;
    record.LegacyId = o.LegacyId;
    record.Authors = o.Authors;
    record.Illustrators = o.Illustrators;
    record.OriginCountryIds = o.OriginCountryIds;
    record.OrlindRelease = DateAt(o.OrlindRelease, place + ".OrlindRelease");
    for (size_t i = 0; i < o.Screenshots.size(); ++i)
        record.Screenshots.push_back(FromObject(o.Screenshots[i], place + ".Screenshots[" + std::to_string(i) + "]"));
    record.Tags = o.Tags;
    record.Version = o.Version;
    record.EngineVersion = o.EngineVersion;
    // Puts an empty map into the optional, which the accesses through -> below need. A title
    // stored without translations therefore reads back with an empty map, not with none.
    record.Translations.emplace();
    for (size_t i = 0; i < o.Translations.size(); ++i) {
        const std::string at = place + ".Translations[" + std::to_string(i) + "]";
        // An empty translation is inserted first, so a repeated language is refused before its
        // value is converted: the keys "en", "de", "en" fail at Translations[2]. If the conversion
        // throws, the whole record is discarded with it.
        auto [it, added] = record.Translations->emplace(o.Translations[i].Key, TranslationData());
        if (!added)
            Fail(at, "repeats the language " + host::QuoteForMessage(o.Translations[i].Key));
        it->second = FromObject(o.Translations[i].Value, at + ".Value");
    }
    record.orientation = o.Orientation;
    return record;
}

TitleContentMetaData TitleJsonSerializer::FromObject(const TitleContentMetaDataObject& o, const std::string& place) {
    TitleContentMetaData record;
    record.Id = o.Id;
    // Checked before the cast, because static_cast would turn any other number into an enum value
    // without complaint.
    if (o.Type != 0 && o.Type != 1)
        Fail(place + ".Type", "is " + std::to_string(o.Type) + ", which names no content type");
    record.Type = static_cast<TitleContentMetaData::ContentType>(o.Type);
    // As with translations, the map has to exist before entries are added, and an empty list reads
    // back as an empty map.
    record.Platform.emplace();
    for (size_t i = 0; i < o.Platform.size(); ++i) {
        const std::string at = place + ".Platform[" + std::to_string(i) + "]";
        auto [it, added] = record.Platform->emplace(o.Platform[i].Key, ContentDataReference());
        if (!added)
            Fail(at, "repeats the platform " + host::QuoteForMessage(o.Platform[i].Key));
        it->second = FromObject(o.Platform[i].Value, at + ".Value");
    }
    return record;
}

// Null pointers are skipped, so positions in the file can differ from those in `data`: a title, a
// null and a title become Items[0] and Items[1].
std::string TitleJsonSerializer::ToText(const std::vector<TitlePtr>& data, const std::string& generation) {
    std::vector<TitleDataObject> items;
    items.reserve(data.size());
    for (auto& title : data)
        if (title)
            items.push_back(ToObject(*title));
    return JsonHelper<TitleDataObject>::ToJson(items, true, generation);
}

// Ids should be unique in `data`. A repeated one is written as it is, but ContentOf then refuses
// the whole file when it is read.
std::string TitleJsonSerializer::ToText(const std::vector<ContentPtr>& data, const std::string& generation) {
    std::vector<TitleContentMetaDataObject> items;
    items.reserve(data.size());
    for (auto& content : data)
        if (content)
            items.push_back(ToObject(*content));
    return JsonHelper<TitleContentMetaDataObject>::ToJson(items, true, generation);
}

void TitleJsonSerializer::WriteText(const std::string& filePath, const std::string& text) {
    Write(filePath, text);
}

// Writes the file without a generation, so OfflinePair::Read does not accept it next to a file
// that has one.
void TitleJsonSerializer::Serialize(const std::vector<TitlePtr>& data, const std::string& filePath) {
    Write(filePath, ToText(data));
}

void TitleJsonSerializer::Serialize(const std::vector<ContentPtr>& data, const std::string& filePath) {
    Write(filePath, ToText(data));
}

TitleJsonSerializer::TitleFile TitleJsonSerializer::ReadTitleFile(const std::string& filePath) {
    auto [titles, generation] = ReadFile<TitleDataObject>(filePath, TitlesOf);
    return {std::move(titles), std::move(generation)};
}

TitleJsonSerializer::ContentFile TitleJsonSerializer::ReadContentFile(const std::string& filePath) {
    auto [content, generation] = ReadFile<TitleContentMetaDataObject>(filePath, ContentOf);
    return {std::move(content), std::move(generation)};
}

// Drops the generation, so a caller cannot tell whether the file belongs with its partner;
// OfflinePair::Read makes that comparison.
std::vector<TitleJsonSerializer::TitlePtr> TitleJsonSerializer::DeserializeTitleData(const std::string& filePath) {
    return ReadTitleFile(filePath).titles;
}

std::map<std::string, TitleJsonSerializer::ContentPtr>
TitleJsonSerializer::DeserializeTitleContentData(const std::string& filePath) {
    return ReadContentFile(filePath).content;
}

std::string TitleJsonSerializer::ReadAllText(const std::string& filePath) {
    std::error_code ec;
    // Links are not followed, so a symbolic link is refused below as not being a regular file,
    // even if it points to one.
    auto status = fs::symlink_status(filePath, ec);
    // A missing file is let through because it is created below; other errors stop here and do not
    // lead to an empty file being written.
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw std::runtime_error("The offline catalogue file '" + filePath + "' cannot be read: " + ec.message() + ".");
    if (!fs::exists(status)) {
        Write(filePath, std::string());
        return std::string();
    }
    if (!fs::is_regular_file(status))
        throw std::runtime_error("The offline catalogue file '" + filePath + "' is not a regular file.");
    // The size limit is the one in the same JSON limits that the parser is given, applied here to
    // the stored file.
    auto stored = host::files::ReadStored(filePath, host::json_limits::OfflineCatalogue.maxBytes);
    // The file can vanish between the status check and this read; that counts as empty, and the
    // file is not created again.
    if (stored.status == host::files::StoredFile::Status::Missing)
        return std::string();
    if (!stored)
        throw std::runtime_error("The offline catalogue file '" + filePath + "' " + stored.reason + ".");
    // The move is needed to avoid a copy, since a member of a local object is not moved implicitly
    // on return.
    return std::move(stored.content);
}

} // namespace Orlind::App
