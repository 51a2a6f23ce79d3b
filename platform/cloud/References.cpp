/*
 * Builds and checks the slash-separated paths that name documents, collections and stored files,
 * purely as string work that reads nothing from a store. SplitPath is the shared checker: it
 * passes segments to IsValidId, and the IsValid methods judge a path by how many ids come back.
 * Document, Collection and Child join text without checking it, so a bad id shows only when the
 * resulting reference is tested.
 */
#include "cloud/References.hpp"

namespace host::cloud {

bool IsValidId(std::string_view id) {
    if (id.empty() || id == "." || id == ".." || id.front() == '.')
        return false;
    for (char c : id)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string_view segment =
            path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        // An empty segment is no valid id, so "", "/a", "a/" and "a//b" all give an empty result,
        // which callers read as an invalid path.
        if (!IsValidId(segment))
            return {};
        out.emplace_back(segment);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return out;
}

namespace {
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string WithoutLastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

std::string DocumentReference::Id() const {
    return LastSegment(path_);
}
bool DocumentReference::IsValid() const {
    auto segments = SplitPath(path_);
    // Zero is even, so the empty result of a bad path must be ruled out first; "environments/prod"
    // gives 2 and passes.
    return !segments.empty() && segments.size() % 2 == 0;
}
CollectionReference DocumentReference::Parent() const {
    return CollectionReference(WithoutLastSegment(path_));
}
CollectionReference DocumentReference::Collection(std::string_view id) const {
    return CollectionReference(path_ + "/" + std::string(id));
}

std::string CollectionReference::Id() const {
    return LastSegment(path_);
}
bool CollectionReference::IsValid() const {
    // A bad path gives zero ids, and 0 % 2 is not 1, so it fails here without a separate test.
    return SplitPath(path_).size() % 2 == 1;
}
DocumentReference CollectionReference::Document(std::string_view id) const {
    return DocumentReference(path_ + "/" + std::string(id));
}
std::optional<DocumentReference> CollectionReference::Parent() const {
    std::string parent = WithoutLastSegment(path_);
    if (parent.empty())
        return std::nullopt;
    return DocumentReference(parent);
}
Query CollectionReference::WhereDocumentIdNotIn(std::vector<std::string> ids) const {
    return Query(*this, std::move(ids));
}

bool StorageReference::TryParseGsUrl(std::string_view url, StorageReference& out) {
    constexpr std::string_view scheme = "gs://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme)
        return false;
    std::string_view rest = url.substr(scheme.size());
    size_t slash = rest.find('/');
    std::string_view bucket = rest.substr(0, slash);
    if (bucket.empty() || !IsValidId(bucket))
        return false;
    // `out` is changed only from here on, so a failed parse leaves the caller's value as it was.
    out = StorageReference(std::string(bucket), "");
    if (slash != std::string_view::npos)
        out = out.Child(rest.substr(slash + 1));
    return true;
}

std::string StorageReference::Name() const {
    return LastSegment(path_);
}

StorageReference StorageReference::Child(std::string_view relative) const {
    std::string path = path_;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        // Empty stretches between slashes are skipped, so "a/b" with "/c//d/" gives "a/b/c/d". A
        // ".." segment is kept, and IsValidFilePath then refuses it.
        if (end > start) {
            if (!path.empty())
                path += '/';
            path += relative.substr(start, end - start);
        }
        start = end + 1;
    }
    return StorageReference(bucket_, path);
}

std::string StorageReference::ToGsUrl() const {
    return "gs://" + bucket_ + "/" + path_;
}

bool StorageReference::IsValidFilePath() const {
    // The bucket's root has an empty path, for which SplitPath returns nothing, so it does not
    // count as a file.
    return IsValidId(bucket_) && !SplitPath(path_).empty();
}

} // namespace host::cloud
