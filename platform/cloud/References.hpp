#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::cloud {

class CollectionReference;
class Query;

// True when `id` can name a document or a collection: not empty, not "." or "..", no leading dot and no
// '/', '\' or NUL. Stored paths are made only of such ids, so no path can leave the back end's folder.
bool IsValidId(std::string_view id);
// Splits "a/b/c" at '/'; empty when any segment is not a valid id.
std::vector<std::string> SplitPath(std::string_view path);

// A document by its path ("environments/prod"): an even number of ids. A plain value; the back end reads it.
class DocumentReference {
public:
    DocumentReference() = default;
    explicit DocumentReference(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    std::string Id() const;
    // A reference was given (it may still be invalid).
    bool IsSet() const { return !path_.empty(); }
    bool IsValid() const;
    // The collection that holds the document.
    CollectionReference Parent() const;
    CollectionReference Collection(std::string_view id) const;

    bool operator==(const DocumentReference&) const = default;

private:
    std::string path_;
};

// A collection by its path ("environments/prod/titles"): an odd number of ids.
class CollectionReference {
public:
    CollectionReference() = default;
    explicit CollectionReference(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    std::string Id() const;
    bool IsSet() const { return !path_.empty(); }
    bool IsValid() const;
    DocumentReference Document(std::string_view id) const;
    // The document that holds a sub-collection; none for a root collection.
    std::optional<DocumentReference> Parent() const;
    // The documents whose id is not in `ids`.
    Query WhereDocumentIdNotIn(std::vector<std::string> ids) const;

    bool operator==(const CollectionReference&) const = default;

private:
    std::string path_;
};

// A read of a collection with the one filter the app uses: document ids not in a list.
class Query {
public:
    Query(CollectionReference collection, std::vector<std::string> notInIds)
        : collection_(std::move(collection)), notInIds_(std::move(notInIds)) {}
    const CollectionReference& Collection() const { return collection_; }
    const std::vector<std::string>& NotInIds() const { return notInIds_; }

private:
    CollectionReference collection_;
    std::vector<std::string> notInIds_;
};

// A stored file by bucket and path, as in "gs://bucket/titles/t1/images/cover.png".
class StorageReference {
public:
    StorageReference() = default;
    StorageReference(std::string bucket, std::string path) : bucket_(std::move(bucket)), path_(std::move(path)) {}

    // Parses a "gs://bucket/path" address; false when `url` is not one.
    static bool TryParseGsUrl(std::string_view url, StorageReference& out);

    const std::string& Bucket() const { return bucket_; }
    // The path inside the bucket, without a leading '/'; empty for the bucket's root.
    const std::string& FullPath() const { return path_; }
    std::string Name() const;
    // `relative` appended below this reference ("a/b" + "c/d" -> "a/b/c/d"); extra slashes are dropped.
    StorageReference Child(std::string_view relative) const;
    // "gs://bucket/path"
    std::string ToGsUrl() const;
    // The path is made only of valid ids (so it names a file inside the bucket's folder).
    bool IsValidFilePath() const;

    bool operator==(const StorageReference&) const = default;

private:
    std::string bucket_;
    std::string path_;
};

} // namespace host::cloud
