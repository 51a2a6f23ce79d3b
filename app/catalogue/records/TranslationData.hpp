#pragma once
#include <optional>
#include <string>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/ContentDataReference.hpp"

namespace Orlind::App::Backend {

// The part of a title in one language (a map value of the title's "translations").
struct TranslationData {
    std::string Title;
    std::optional<ContentDataReference> CoverAsset;
    bool HasNarration = false;
    std::string Description;
    std::string Publishers;

    // The title with its last space replaced by a no-break space, so that the last two words stay together.
    std::string TitleNoBastard() const;

    void CloudFields(CloudFieldReader& r) {
        r.Field("title", Title);
        r.Field("cover", CoverAsset);
        r.Field("hasNarration", HasNarration);
        r.Field("description", Description);
        r.Field("publishers", Publishers);
    }
};

} // namespace Orlind::App::Backend
