#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cloud/References.hpp"

namespace host::cloud {

using Json = nlohmann::ordered_json;

// One document as read: its reference, whether it exists and its fields. A stored document that is not a
// JSON object still exists; reading its fields then throws MalformedDocumentError, so that the records'
// converter refuses it like any other bad document.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    static DocumentSnapshot Missing(DocumentReference reference);
    static DocumentSnapshot Of(DocumentReference reference, Json data);
    static DocumentSnapshot Malformed(DocumentReference reference, std::string reason);

    const DocumentReference& Reference() const { return reference_; }
    std::string Id() const { return reference_.Id(); }
    bool Exists() const { return exists_; }
    bool IsMalformed() const { return exists_ && !data_; }
    const std::string& MalformedReason() const { return reason_; }
    // The fields. Throws MalformedDocumentError for a malformed document and CloudNotFoundError for a missing one.
    const Json& Data() const;

private:
    DocumentReference reference_;
    bool exists_ = false;
    std::shared_ptr<const Json> data_;
    std::string reason_;
};

enum class DocumentChangeType { Added, Modified, Removed };

struct DocumentChange {
    DocumentChangeType type;
    DocumentSnapshot document;
};

// The documents of a collection or query, in id order, and (for change listeners) what changed since the
// listener's previous snapshot; the first snapshot of a listener lists every document as added.
struct QuerySnapshot {
    std::vector<DocumentSnapshot> documents;
    std::vector<DocumentChange> changes;
};

} // namespace host::cloud
