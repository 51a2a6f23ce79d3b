#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/offline/OfflineObjects.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/TitleContentMetaData.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TranslationData.hpp"

namespace Orlind::App {

// Converts between the cloud records and the plain structures of the offline catalogue files, and reads
// and writes those files. Every write replaces the file atomically (a reader sees the old or the new
// file, never a part); every read goes through the host's JSON reader with the offline-file limits and
// throws std::runtime_error naming the file and the fault, leaving the file as it is.
class TitleJsonSerializer {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    using ContentPtr = std::shared_ptr<const Backend::TitleContentMetaData>;

    // The byte every path is XOR-ed with before it is stored as Base64, so that it is not plain text.
    static constexpr uint8_t xorConstant = 0x5A;

    static void Serialize(const std::vector<TitlePtr>& data, const std::string& filePath);
    static void Serialize(const std::vector<ContentPtr>& data, const std::string& filePath);
    // The titles in file order.
    static std::vector<TitlePtr> DeserializeTitleData(const std::string& filePath);
    // The bundle metadata by title id; an id given twice fails the read.
    static std::map<std::string, ContentPtr> DeserializeTitleContentData(const std::string& filePath);

    // A file's text with the generation of the pair it belongs to (see OfflinePair); none when empty.
    static std::string ToText(const std::vector<TitlePtr>& data, const std::string& generation = "");
    static std::string ToText(const std::vector<ContentPtr>& data, const std::string& generation = "");
    // A file read with its generation (empty when it has none).
    struct TitleFile {
        std::vector<TitlePtr> titles;
        std::string generation;
    };
    struct ContentFile {
        std::map<std::string, ContentPtr> content;
        std::string generation;
    };
    static TitleFile ReadTitleFile(const std::string& filePath);
    static ContentFile ReadContentFile(const std::string& filePath);
    // Replaces the file with `text` atomically; throws std::runtime_error naming the file.
    static void WriteText(const std::string& filePath, const std::string& text);
    // The file's text; a missing file is first created empty.
    static std::string ReadAllText(const std::string& filePath);

    // A path that is not a URI is stored as no path (""), which reads back as no path.
    static ContentDataReferenceObject ToObject(const Backend::ContentDataReference& record);
    static TranslationDataObject ToObject(const Backend::TranslationData& record);
    // Translations without a cover are left out.
    static TitleDataObject ToObject(const Backend::TitleData& record);
    static TitleContentMetaDataObject ToObject(const Backend::TitleContentMetaData& record);
    // The readers throw std::runtime_error naming `place` for a value the record cannot hold.
    static Backend::ContentDataReference FromObject(const ContentDataReferenceObject& o,
                                                    const std::string& place = "reference");
    static Backend::TranslationData FromObject(const TranslationDataObject& o,
                                               const std::string& place = "translation");
    static Backend::TitleData FromObject(const TitleDataObject& o, const std::string& place = "title");
    static Backend::TitleContentMetaData FromObject(const TitleContentMetaDataObject& o,
                                                    const std::string& place = "bundle metadata");
};

} // namespace Orlind::App
