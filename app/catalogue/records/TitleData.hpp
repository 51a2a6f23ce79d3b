#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"
#include "app/catalogue/records/TranslationData.hpp"
#include "device/ScreenOrientation.hpp"
#include "math/Math.hpp"
#include "time/DateTime.hpp"

namespace Orlind::App::Backend {

struct EnvironmentMetadataRoot;

// The cloud record of one title (one document of the titles collection).
struct TitleData : IFirebaseId {
    host::cloud::DocumentReference Reference;
    std::string Id;
    std::vector<std::string> HashtagIds;
    std::string TitleType;
    std::string orientation = "AutoRotation";
    std::string LegacyId;
    std::vector<std::string> Authors;
    std::vector<std::string> Illustrators;
    std::vector<std::string> AgeTags;
    std::optional<std::vector<std::string>> OriginCountryIds;
    host::DateTime OrlindRelease;
    std::vector<ContentDataReference> Screenshots;
    std::vector<std::string> Tags;
    int32_t Version = 0;
    std::string EngineVersion;
    bool IsAutoPlay = false;
    std::optional<std::map<std::string, TranslationData>> Translations;

    // Run-time fields, never stored: the environment the title was loaded from, and its bundle for this
    // device's platform key (absent: the title cannot be played here).
    std::string RuntimeEnv;
    std::optional<ContentDataReference> RuntimeContentMetaData;

    const std::string& GetId() const override { return Id; }

    // The translation for `currentLanguageCode`, else "en", else the first one; none without translations.
    // The pointer lives as long as the record and its translations are not replaced.
    const TranslationData* ActiveTranslation(std::string_view currentLanguageCode) const;
    // The colour of the title's book type in `environment`'s collection-page settings (the default
    // settings when there is no environment): the tuple of its type, else the one of the empty type,
    // else the default settings' empty-type colour.
    host::Color TypeColor(const EnvironmentMetadataRoot* environment) const;
    // The running engine can play the title: its engine version is at most the engine's own.
    bool IsVersionValid() const;
    // `orientation` as a screen orientation (exact names, or the number of one); AutoRotation otherwise.
    host::ScreenOrientation Orientation() const;
    void SetOrientation(host::ScreenOrientation value);

    void CloudFields(CloudFieldReader& r);
};

} // namespace Orlind::App::Backend
