#pragma once
#include <map>
#include <optional>
#include <string>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"
#include "app/catalogue/records/IFirebaseValidate.hpp"

namespace Orlind::App::Backend {

// A title's bundles per platform key (one document of the bundle-metadata collection, id = title id).
struct TitleContentMetaData : IFirebaseId, IFirebaseValidate {
    enum class ContentType { unknown = 0, assetbundleSingle = 1 };

    std::string Id;
    ContentType Type = ContentType::unknown;
    std::optional<std::map<std::string, ContentDataReference>> Platform;

    const std::string& GetId() const override { return Id; }
    // Validates every bundle reference (a reference without a key gets the bare document path); a record
    // without the platform map is refused (throws).
    bool Validate() override;

    void CloudFields(CloudFieldReader& r) {
        r.DocumentId(Id);
        r.Field("type", Type);
        r.FieldValidatedByRecord("platform", Platform);
    }
};

} // namespace Orlind::App::Backend

HOST_ENUM_NAMES(Orlind::App::Backend::TitleContentMetaData::ContentType,
                {Orlind::App::Backend::TitleContentMetaData::ContentType::unknown, "unknown"},
                {Orlind::App::Backend::TitleContentMetaData::ContentType::assetbundleSingle, "assetbundleSingle"});
