#pragma once
#include <map>
#include <optional>
#include <string>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"
#include "app/catalogue/records/IFirebaseValidate.hpp"

namespace Orlind::App::Backend {

// A top banner with its active period and its bundle per platform key.
struct TopBannerMetadata : IFirebaseId, IFirebaseValidate {
    std::string Id;
    host::DateTime ActiveFrom = host::DateTime(0);
    host::DateTime ActiveUntil = host::DateTime(host::DateTime::MaxTicks);
    std::optional<std::map<std::string, ContentDataReference>> PerPlatformRefs;

    const std::string& GetId() const override { return Id; }
    // Validates every bundle reference (a reference without a key gets the bare document path); a record
    // without the platform map is refused (throws).
    bool Validate() override;
    // ActiveFrom < now < ActiveUntil, with now the device's local date-time and the stored times as they are.
    bool InActiveDateRange() const;

    void CloudFields(CloudFieldReader& r) {
        r.DocumentId(Id);
        r.Field("activeFrom", ActiveFrom);
        r.Field("activeUntil", ActiveUntil);
        r.FieldValidatedByRecord("platform", PerPlatformRefs);
    }
};

} // namespace Orlind::App::Backend
