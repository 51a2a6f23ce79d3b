#pragma once
#include <optional>
#include <string>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"

namespace Orlind::App::Backend {

// A country's flag picture; the id is the country id of TitleData.OriginCountryIds.
struct FlagData : IFirebaseId {
    std::string Id;
    std::optional<ContentDataReference> DataReference;

    const std::string& GetId() const override { return Id; }

    void CloudFields(CloudFieldReader& r) {
        r.DocumentId(Id);
        r.Field("ImageTexture", DataReference);
    }
};

} // namespace Orlind::App::Backend
