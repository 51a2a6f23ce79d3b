/*
 * Reads an environment document and resolves where its collections live. CloudFields fills the
 * override references, the record's own Reference and the page settings; each collection getter
 * then passes its override and a default name to Redirected. The getters therefore need a record
 * that was read from a document, as the fallback starts from Reference.
 */
#pragma once
#include <string>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/CollectionPageSettings.hpp"
#include "app/catalogue/records/IFirebaseId.hpp"

namespace Orlind::App::Backend {

// The environment document ("environments"/<id>), with its collection redirections and page settings.
struct EnvironmentMetadataRoot : IFirebaseId {
    host::cloud::DocumentReference TitlesRefOverrideInternal;
    host::cloud::DocumentReference TopBannersRefOverrideInternal;
    host::cloud::DocumentReference AssetBundlesRefOverrideInternal;
    host::cloud::DocumentReference CategoriesRefOverrideInternal;
    host::cloud::DocumentReference FlagsRefOverrideInternal;
    host::cloud::DocumentReference Reference;
    std::string Id;
    // Written with Backend:: because the member carries the same name as its type.
    Backend::CollectionPageSettings CollectionPageSettings;

    const std::string& GetId() const override { return Id; }

    // The environment's collections: the collection of the override's document when it is set (any
    // document of the wanted collection, of any environment), else the sub-collection of this document.
    host::cloud::CollectionReference TitlesCollection() const {
        return Redirected(TitlesRefOverrideInternal, "titles");
    }
    host::cloud::CollectionReference TopBannersCollection() const {
        return Redirected(TopBannersRefOverrideInternal, "topbanners");
    }
    host::cloud::CollectionReference AssetBundlesCollection() const {
        return Redirected(AssetBundlesRefOverrideInternal, "assetbundles");
    }
    host::cloud::CollectionReference CategoriesCollection() const {
        return Redirected(CategoriesRefOverrideInternal, "categories");
    }
    host::cloud::CollectionReference FlagsCollection() const { return Redirected(FlagsRefOverrideInternal, "flags"); }

    void CloudFields(CloudFieldReader& r) {
        // A missing or null override leaves the reference unset, which selects this document's own
        // sub-collection; a value of another type throws and fails the entire record.
        r.Field("titlesCollectionDocRefOverride", TitlesRefOverrideInternal);
        r.Field("topBannerCollectionDocRefOverride", TopBannersRefOverrideInternal);
        r.Field("assetBundlesCollectionDocRefOverride", AssetBundlesRefOverrideInternal);
        r.Field("categoriesCollectionDocRefOverride", CategoriesRefOverrideInternal);
        r.Field("flagsCollectionDocRefOverride", FlagsRefOverrideInternal);
        r.DocumentReference(Reference);
        r.DocumentId(Id);
        // Without this field the settings keep their defaults, including the five book type
        // colours.
        r.Field("collectionPageSettings", CollectionPageSettings);
    }

private:
    host::cloud::CollectionReference Redirected(const host::cloud::DocumentReference& override_,
                                                const char* name) const {
        // The override environments/b/titles/x gives environments/b/titles, whatever the name;
        // with none set, environment a and "titles" give environments/a/titles.
        return override_.IsSet() ? override_.Parent() : Reference.Collection(name);
    }
};

} // namespace Orlind::App::Backend
