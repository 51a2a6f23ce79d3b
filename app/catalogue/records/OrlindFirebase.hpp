#pragma once
#include <optional>
#include <string>

#include "cloud/CloudBackend.hpp"
#include "cloud/References.hpp"

namespace Orlind::App::FirebaseIntegration {

// The static access point to the cloud clients and to the document and file layout.
class OrlindFirebase {
public:
    // The back end's clients (one back end serves all three).
    static host::cloud::CloudBackend& auth() { return host::cloud::CloudBackend::Instance(); }
    static host::cloud::CloudBackend& storage() { return host::cloud::CloudBackend::Instance(); }
    static host::cloud::CloudBackend& db() { return host::cloud::CloudBackend::Instance(); }

    // A user is signed in.
    static bool IsSignedIn();
    // "android" when the device's platform is Android (as this build reports), else "ios": the key into
    // every per-platform map.
    static std::string PlatformKey();

    static constexpr const char* TitlesCollectionName = "titles";

    // "environments"/environment.
    static host::cloud::DocumentReference Environment(const std::string& environment);
    // The sub-collections of the environment document, without redirection.
    static host::cloud::CollectionReference TitlesCollectionRef(const std::string& env);
    static host::cloud::CollectionReference CategoriesCollection(const std::string& environment);
    static host::cloud::CollectionReference AssetBundlesCollection(const std::string& environment);
    static host::cloud::CollectionReference TopBannersCollection(const std::string& environment);

    // The signed-in user's document; none when nobody is signed in.
    static std::optional<host::cloud::DocumentReference> CurrentFirebaseUserReference();
    // "firebase-users"/uid.
    static host::cloud::DocumentReference FirebaseUserReference(const std::string& uid);

    // The file-storage layout.
    static host::cloud::StorageReference TitlesRootStorageRef();
    static host::cloud::StorageReference TitleStorageRef(const std::string& titleId);
    static host::cloud::StorageReference TitleAssetBundleStorageRef(const std::string& titleId,
                                                                    const std::string& platform, int version);
    static host::cloud::StorageReference TitleImageAssetStorageRef(const std::string& titleId,
                                                                   const std::string& imgAssetName);
};

} // namespace Orlind::App::FirebaseIntegration
