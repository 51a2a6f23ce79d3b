/*
 * Represents a read document with an exists flag and a shared data pointer, and turns the two
 * states without fields into different exceptions when the fields are asked for.
 */
#include "cloud/DocumentSnapshot.hpp"

#include "cloud/CloudErrors.hpp"

namespace host::cloud {

DocumentSnapshot DocumentSnapshot::Missing(DocumentReference reference) {
    DocumentSnapshot s;
    s.reference_ = std::move(reference);
    return s;
}

DocumentSnapshot DocumentSnapshot::Of(DocumentReference reference, Json data) {
    DocumentSnapshot s;
    s.reference_ = std::move(reference);
    s.exists_ = true;
    // Copies of the snapshot share this one immutable object, so passing snapshots around does not
    // copy the fields.
    s.data_ = std::make_shared<const Json>(std::move(data));
    return s;
}

DocumentSnapshot DocumentSnapshot::Malformed(DocumentReference reference, std::string reason) {
    DocumentSnapshot s;
    s.reference_ = std::move(reference);
    s.exists_ = true;
    s.reason_ = std::move(reason);
    return s;
}

const Json& DocumentSnapshot::Data() const {
    if (!exists_)
        throw CloudNotFoundError("The document " + reference_.Path() + " does not exist.");
    // The document exists here, so a null pointer means it was made by Malformed.
    if (!data_)
        throw MalformedDocumentError("The document " + reference_.Path() + " is malformed: " + reason_);
    return *data_;
}

} // namespace host::cloud
