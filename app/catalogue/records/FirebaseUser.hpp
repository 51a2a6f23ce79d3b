#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/CollectionPageCategory.hpp"

namespace Orlind::App::Backend {

// The user document ("firebase-users"/<user id>) of a developer account. Only a document that sets
// "isDev" grants developer rights.
struct FirebaseUser {
    host::cloud::DocumentReference Reference;
    std::string Id;
    bool IsDev = false;
    std::vector<std::shared_ptr<CollectionPageCategory>> PersonalCategories;

    // Developer rights come only from a user document that grants them: none for a missing or unreadable
    // document (`user` null) or one without "isDev" true.
    static bool GrantsDeveloperRights(const FirebaseUser* user) { return user && user->IsDev; }

    void CloudFields(CloudFieldReader& r) {
        r.DocumentReference(Reference);
        r.DocumentId(Id);
        r.Field("isDev", IsDev);
        r.Field("personalCategories", PersonalCategories);
    }
};

} // namespace Orlind::App::Backend
