/*
 * Builds the references to environments, user documents and stored files, and answers whether a
 * user is signed in and which platform key applies. No document or file is fetched or checked for
 * existence here. The functions nest, each adding its segments to the reference of a broader one,
 * so a change to a root moves everything beneath it.
 */
#include "app/catalogue/records/OrlindFirebase.hpp"

#include "device/Device.hpp"

namespace Orlind::App::FirebaseIntegration {

using host::cloud::CollectionReference;
using host::cloud::DocumentReference;
using host::cloud::StorageReference;

bool OrlindFirebase::IsSignedIn() {
    // HasInstance comes first so that Instance() is not reached before a back end exists.
    return host::cloud::CloudBackend::HasInstance() && auth().CurrentUser().has_value();
}

std::string OrlindFirebase::PlatformKey() {
    // Every other platform, desktop included, maps to "ios", so callers see one of two keys.
    return host::Device::PlatformName() == "android" ? "android" : "ios";
}

DocumentReference OrlindFirebase::Environment(const std::string& environment) {
    return CollectionReference("environments").Document(environment);
}
CollectionReference OrlindFirebase::TitlesCollectionRef(const std::string& env) {
    return Environment(env).Collection(TitlesCollectionName);
}
// Ignores the overrides stored in the environment document; the getter of the same name in
// EnvironmentMetadataRoot follows them.
CollectionReference OrlindFirebase::CategoriesCollection(const std::string& environment) {
    return Environment(environment).Collection("categories");
}
CollectionReference OrlindFirebase::AssetBundlesCollection(const std::string& environment) {
    return Environment(environment).Collection("assetbundles");
}
CollectionReference OrlindFirebase::TopBannersCollection(const std::string& environment) {
    return Environment(environment).Collection("topbanners");
}

std::optional<DocumentReference> OrlindFirebase::CurrentFirebaseUserReference() {
    // No back end counts as nobody signed in, matching IsSignedIn.
    if (!host::cloud::CloudBackend::HasInstance())
        return std::nullopt;
    auto user = auth().CurrentUser();
    if (!user)
        return std::nullopt;
    return FirebaseUserReference(user->uid);
}

DocumentReference OrlindFirebase::FirebaseUserReference(const std::string& uid) {
    return CollectionReference("firebase-users").Document(uid);
}

StorageReference OrlindFirebase::TitlesRootStorageRef() {
    return storage().StorageRoot().Child("titles");
}
StorageReference OrlindFirebase::TitleStorageRef(const std::string& titleId) {
    return TitlesRootStorageRef().Child(titleId);
}
StorageReference OrlindFirebase::TitleAssetBundleStorageRef(const std::string& titleId, const std::string& platform,
                                                            int version) {
    // Title "t1", platform "android" and version 3 give titles/t1/assets/android/3, so versions of
    // one title lie side by side.
    return TitleStorageRef(titleId).Child("assets").Child(platform).Child(std::to_string(version));
}
StorageReference OrlindFirebase::TitleImageAssetStorageRef(const std::string& titleId,
                                                           const std::string& imgAssetName) {
    return TitleStorageRef(titleId).Child("images").Child(imgAssetName);
}

} // namespace Orlind::App::FirebaseIntegration
