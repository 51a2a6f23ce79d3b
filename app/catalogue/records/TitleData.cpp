/*
 * Answers questions about a loaded title from its raw stored fields. CloudFields fills those
 * fields, and the query methods interpret them on every call without caching, each with a
 * fallback, except the version check, for values that are missing or unknown.
 */
#include "app/catalogue/records/TitleData.hpp"

#include "app/catalogue/records/EnvironmentMetadataRoot.hpp"
#include "engine/metadata/Version.hpp"

namespace Orlind::App::Backend {

const TranslationData* TitleData::ActiveTranslation(std::string_view currentLanguageCode) const {
    if (!Translations || Translations->empty())
        return nullptr;
    // The requested code must match a key exactly, so "en-GB" does not find "en" here and reaches
    // it only through the next step.
    if (auto it = Translations->find(std::string(currentLanguageCode)); it != Translations->end())
        return &it->second;
    if (auto it = Translations->find("en"); it != Translations->end())
        return &it->second;
    // The map is sorted by key, so with only "de" and "fr" stored a request for "sv" gives "de".
    return &Translations->begin()->second;
}

host::Color TitleData::TypeColor(const EnvironmentMetadataRoot* environment) const {
    static const CollectionPageSettings defaults;
    const auto& tuples = environment ? environment->CollectionPageSettings.BookTypeColors : defaults.BookTypeColors;
    for (auto& t : tuples)
        if (t.BookType == TitleType)
            return t.Color();
    // This is a second pass, not a fallback noted in the first, so an exact match late in the list
    // still wins over an earlier empty-type tuple.
    for (auto& t : tuples)
        if (t.BookType.empty())
            return t.Color();
    for (auto& t : defaults.BookTypeColors)
        if (t.BookType.empty())
            return t.Color();
    return host::Color{};
}

bool TitleData::IsVersionValid() const {
    using Wendle::Engine::BookMetadata;
    // Both texts go through the same conversion, so the converted versions are compared and not
    // the strings.
    return BookMetadata::EngineVersion(EngineVersion) <=
           BookMetadata::EngineVersion(Wendle::Engine::Version::GetShortVersionString());
}

host::ScreenOrientation TitleData::Orientation() const {
    host::ScreenOrientation value;
    if (host::EnumFromString(orientation, value))
        return value;
    // The digit and length tests run before stoi so that it can neither throw nor overflow; "-1"
    // or "100" falls through to AutoRotation.
    if (!orientation.empty() && orientation.size() <= 2 &&
        orientation.find_first_not_of("0123456789") == std::string::npos) {
        int number = std::stoi(orientation);
        if (number >= 0 && number <= static_cast<int>(host::ScreenOrientation::AutoRotation))
            return static_cast<host::ScreenOrientation>(number);
    }
    return host::ScreenOrientation::AutoRotation;
}

void TitleData::SetOrientation(host::ScreenOrientation value) {
    orientation = host::EnumToString(value);
}

// The quoted names belong to the stored documents and must stay as they are when a member is
// renamed. RuntimeEnv and RuntimeContentMetaData are left out and have to be set separately after
// reading.
void TitleData::CloudFields(CloudFieldReader& r) {
    r.DocumentReference(Reference);
    r.DocumentId(Id);
    r.Field("hashtagIds", HashtagIds);
    r.Field("titleType", TitleType);
    r.Field("orientation", orientation);
    r.Field("legacyId", LegacyId);
    r.Field("authors", Authors);
    r.Field("illustrators", Illustrators);
    r.Field("ageTags", AgeTags);
    r.Field("originCountryIds", OriginCountryIds);
    r.Field("orlindRelease", OrlindRelease);
    r.Field("screenshotReferences", Screenshots);
    r.Field("tags", Tags);
    r.Field("version", Version);
    r.Field("engineVersion", EngineVersion);
    r.Field("isAutoPlay", IsAutoPlay);
    r.Field("translations", Translations);
}

} // namespace Orlind::App::Backend
