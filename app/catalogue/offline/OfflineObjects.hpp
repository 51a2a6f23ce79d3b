#pragma once
// The plain structures of the offline catalogue files, member for member as they are written.
#include <cstdint>
#include <string>
#include <vector>

#include "app/codecs/JsonDateTime.hpp"
#include "json/Json.hpp"

namespace Orlind::App {

struct ContentDataReferenceObject {
    std::string Key;
    JsonDateTime Timestamp;
    std::string Path; // the scrambled address (see TitleJsonSerializer)
    int64_t SizeBytes = 0;
};

struct TranslationDataObject {
    std::string Title;
    ContentDataReferenceObject CoverAsset;
    bool HasNarration = false;
    std::string Description;
    std::string Publishers;
};

struct TranslationCollectionData {
    std::string Key; // the language code
    TranslationDataObject Value;
};

struct TitleDataObject {
    std::string Id;
    std::vector<std::string> HashtagIds;
    std::string TitleType;
    std::string LegacyId;
    std::vector<std::string> Authors;
    std::vector<std::string> Illustrators;
    std::vector<std::string> OriginCountryIds;
    JsonDateTime OrlindRelease;
    std::vector<ContentDataReferenceObject> Screenshots;
    std::vector<std::string> Tags;
    int32_t Version = 0;
    std::string EngineVersion;
    std::vector<TranslationCollectionData> Translations;
    // The screen orientation the title asks for; files written before it was stored read as automatic.
    std::string Orientation = "AutoRotation";
};

struct PlatformCollectionData {
    std::string Key; // the platform key
    ContentDataReferenceObject Value;
};

struct TitleContentMetaDataObject {
    std::string Id;
    int32_t Type = 0;
    std::vector<PlatformCollectionData> Platform;
};

// The JSON form of each structure, and the structure read from JSON. A reader throws std::runtime_error
// naming `place` (as in "Items[2].Screenshots[0]") and what is wrong there.
host::Json ToJsonValue(const ContentDataReferenceObject& o);
host::Json ToJsonValue(const TitleDataObject& o);
host::Json ToJsonValue(const TitleContentMetaDataObject& o);
void FromJsonValue(const host::Json& j, const std::string& place, ContentDataReferenceObject& out);
void FromJsonValue(const host::Json& j, const std::string& place, TitleDataObject& out);
void FromJsonValue(const host::Json& j, const std::string& place, TitleContentMetaDataObject& out);

} // namespace Orlind::App
