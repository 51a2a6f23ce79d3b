#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"
#include "app/catalogue/records/TitleData.hpp"

namespace Orlind::App::Backend {

// One row of the collection page (a document of the categories collection, or a map in a user
// document's "personalCategories").
struct CollectionPageCategory : IFirebaseId {
    enum class SortingBehaviour { none = 0, latest = 1, alphabetical = 2 };

    host::cloud::DocumentReference Reference;
    std::string Id;
    int32_t SortIndex = 0;
    std::string SymbolImageUrl;
    std::vector<std::string> TitlesById;
    SortingBehaviour Sorting = SortingBehaviour::none;
    std::string EmbeddedId;
    // Run-time: the row's playable titles.
    std::vector<std::shared_ptr<TitleData>> RuntimeTitles;

    const std::string& GetId() const override { return Id; }
    // EmbeddedId when it is set, else the document id.
    const std::string& RuntimeId() const { return EmbeddedId.empty() ? Id : EmbeddedId; }
    // The localisation term of the row's heading: "categories/" + RuntimeId.
    std::string LocString() const { return "categories/" + RuntimeId(); }

    void CloudFields(CloudFieldReader& r) {
        r.DocumentReference(Reference);
        r.DocumentId(Id);
        r.Field("sortIndex", SortIndex);
        r.Field("symbolImageUrl", SymbolImageUrl);
        r.Field("titlesById", TitlesById);
        r.Field("sortingBehaviour", Sorting);
        r.Field("id", EmbeddedId);
    }
};

} // namespace Orlind::App::Backend

HOST_ENUM_NAMES(Orlind::App::Backend::CollectionPageCategory::SortingBehaviour,
                {Orlind::App::Backend::CollectionPageCategory::SortingBehaviour::none, "none"},
                {Orlind::App::Backend::CollectionPageCategory::SortingBehaviour::latest, "latest"},
                {Orlind::App::Backend::CollectionPageCategory::SortingBehaviour::alphabetical, "alphabetical"});
