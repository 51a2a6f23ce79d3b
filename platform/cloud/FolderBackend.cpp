/*
 * Plays the cloud services from files in one folder: sign-in, documents, stored files, remote
 * configuration and analytics. Public calls that read over the "network" copy their arguments into
 * a private coroutine, which waits some frames, checks the path and the online state, and only
 * then touches the files. Change listeners poll their collection's folder once per frame and
 * compare it with what they last saw. Remote configuration moves in two steps, a fetch filling a
 * pending set and an activation making it visible to GetValue. The online switch and the injected
 * faults are consulted when an operation runs, not when it is requested.
 */
#include "cloud/FolderBackend.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "cloud/CloudErrors.hpp"
#include "device/Device.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"
#include "json/JsonReader.hpp"

namespace fs = std::filesystem;

namespace host::cloud {
namespace {

constexpr double DefaultFetchTimeoutSeconds = 60;

// Turns a file's text into a snapshot without throwing for bad content: a refusal, a syntax error
// or a value other than an object gives a malformed document that still exists. A non-empty
// refusal means the text was not read, so it is tested before parsing.
DocumentSnapshot ParseDocument(const DocumentReference& ref, const std::string& content, const std::string& refusal) {
    if (!refusal.empty())
        return DocumentSnapshot::Malformed(ref, "it is not JSON (" + refusal + ")");
    auto read = TryReadJson(content, json_limits::CloudDocument, ref.Path());
    if (!read)
        return DocumentSnapshot::Malformed(ref, read.syntaxError ? "it is not JSON"
                                                                 : "it is not JSON (" + read.detail + ")");
    if (!read.value->is_object())
        return DocumentSnapshot::Malformed(ref, "it is not a JSON object");
    return DocumentSnapshot::Of(ref, std::move(*read.value));
}

// Matches whole path segments: the prefix "a/b" covers "a/b" and "a/b/c" but not "a/bc". The
// prefix is given without a trailing slash, since the character after it must be the slash.
bool UnderPrefix(const std::string& path, const std::string& prefix) {
    return prefix.empty() || path == prefix ||
           (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/');
}

// Strings are taken without their quotes and other values as their JSON text, so "on" gives on,
// true gives true and 1.5 gives 1.5.
std::string ValueText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Makes the path absolute and removes dot segments without following links. IsStoredFileAddress
// compares against the storage folder written in the same way.
std::string FileUrl(const fs::path& file) {
    return "file://" + http::LoopbackServer::EncodePath(fs::absolute(file).lexically_normal().string());
}

// The documents of a collection folder: id -> (write time, size).
struct FileStamp {
    fs::file_time_type time;
    uintmax_t size;
    // Lets a listener compare two whole folder scans with a single ==.
    bool operator==(const FileStamp&) const = default;
};
// Lists the documents directly in a collection folder, keyed and so ordered by id. Sub-collection
// folders are skipped because they are not regular files. A folder that does not exist gives an
// empty map, not an error, so an absent collection reads as an empty one.
std::map<std::string, FileStamp> ScanFolder(const fs::path& folder) {
    std::map<std::string, FileStamp> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json")
            continue;
        std::string id = it->path().stem().string();
        if (!IsValidId(id))
            continue;
        out[id] = FileStamp{it->last_write_time(ec), it->file_size(ec)};
    }
    return out;
}

} // namespace

// Shared by the polling coroutine and the registration handed to the caller, so either can outlive
// the other.
struct FolderBackend::ListenerState {
    CollectionReference collection;
    std::function<void(const QuerySnapshot&)> onSnapshot;
    bool stopped = false;
    // True until the first pass over the folder has been made; that pass reports even an empty
    // collection.
    bool first = true;
    // The last scan, a cheap sign that something may have changed.
    std::map<std::string, FileStamp> stamps;
    // The text of each document as last seen, which decides whether a new stamp really means a
    // modification.
    std::map<std::string, std::string> contents;
};

std::shared_ptr<FolderBackend> FolderBackend::Create(FolderBackendOptions options) {
    // The constructor is private, so std::make_shared cannot call it. The object must be owned by
    // a shared_ptr because its coroutines call shared_from_this.
    return std::shared_ptr<FolderBackend>(new FolderBackend(std::move(options)));
}

std::shared_ptr<FolderBackend> FolderBackend::Create(std::string folder) {
    FolderBackendOptions options;
    options.folder = std::move(folder);
    return Create(std::move(options));
}

FolderBackend::FolderBackend(FolderBackendOptions options)
    : options_(std::move(options)), users_((fs::path(options_.folder) / "users.json").string()), bucket_("local") {
    if (options_.readLatencyFrames < 1)
        options_.readLatencyFrames = 1;
    auto stored =
        files::ReadStored((fs::path(options_.folder) / "cloud.json").string(), json_limits::CloudSettings.maxBytes);
    // A missing cloud.json is normal and keeps "local" silently. One that is present but unusable
    // also keeps "local", with a warning.
    if (stored.status != files::StoredFile::Status::Missing) {
        // Both an unreadable file and a failed parse end as a null value, which fails the object
        // test below and so shares its warning.
        Json config = stored
                          ? TryReadJson(stored.content, json_limits::CloudSettings, "cloud.json").value.value_or(Json())
                          : Json();
        if (config.is_object() && config.value("storageBucket", Json()).is_string() &&
            IsValidId(config["storageBucket"].get<std::string>()))
            bucket_ = config["storageBucket"].get<std::string>();
        else
            Log::Warning("The cloud folder's cloud.json is not readable" +
                         (stored ? std::string() : " (it " + stored.reason + ")") +
                         "; using the storage bucket \"local\".");
    }
}

FolderBackend::~FolderBackend() {
    server_.Stop();
}

std::string FolderBackend::DocumentsFolder() const {
    return (fs::path(options_.folder) / "documents").string();
}
std::string FolderBackend::StorageFolder() const {
    return (fs::path(options_.folder) / "storage").string();
}

// Runs on the back end's own members across several frames, so the calling coroutines hold a
// shared pointer to it while they wait.
Task<void> FolderBackend::Latency() {
    for (int i = 0; i < options_.readLatencyFrames; ++i)
        co_await NextFrame();
}

// Throws if a read of this path must fail now. Being offline wins over the injected faults, and
// among those the first matching one in the order they were added decides.
void FolderBackend::CheckRead(const std::string& path) const {
    if (!IsOnline())
        throw CloudOfflineError();
    for (auto& f : readFaults_) {
        if (!UnderPrefix(path, f.pathPrefix))
            continue;
        if (f.cancel)
            throw TaskCanceledError();
        throw CloudError(f.message);
    }
}

std::string FolderBackend::DocumentFile(const DocumentReference& document) const {
    return (fs::path(DocumentsFolder()) / (document.Path() + ".json")).string();
}
std::string FolderBackend::CollectionFolder(const CollectionReference& collection) const {
    return (fs::path(DocumentsFolder()) / collection.Path()).string();
}

std::optional<FolderBackend::DocumentText> FolderBackend::ReadDocumentFile(const DocumentReference& document) const {
    auto read = files::ReadInside(DocumentsFolder(), document.Path() + ".json", json_limits::CloudDocument.maxBytes);
    switch (read.status) {
    case files::InsideRead::Status::Read:
        return DocumentText{std::move(read.content), ""};
    // The reason is returned instead of thrown, so the document counts as existing but malformed.
    case files::InsideRead::Status::TooLarge:
        return DocumentText{"", "it is larger than " + std::to_string(json_limits::CloudDocument.maxBytes) + " bytes"};
    case files::InsideRead::Status::Outside:
        Log::Warning("The document " + document.Path() + " is a link out of the documents folder; it is not read.");
        return std::nullopt;
    // Unlike a missing file, this fails a one-time read, so an unreadable document is not mistaken
    // for an absent one. The listener loop catches the error and leaves the document out.
    case files::InsideRead::Status::Unreadable:
        throw CloudError("The document " + document.Path() + " cannot be read.");
    case files::InsideRead::Status::Missing:
        break;
    }
    return std::nullopt;
}

DocumentSnapshot FolderBackend::ReadDocument(const DocumentReference& document) const {
    auto content = ReadDocumentFile(document);
    if (!content)
        return DocumentSnapshot::Missing(document);
    return ParseDocument(document, content->content, content->refusal);
}

QuerySnapshot FolderBackend::ReadCollection(const CollectionReference& collection) const {
    QuerySnapshot snapshot;
    for (auto& [id, stamp] : ScanFolder(CollectionFolder(collection))) {
        DocumentSnapshot doc = ReadDocument(collection.Document(id));
        // A file can vanish between the scan and the read, or be a link out of the folder; such
        // documents are left out. Malformed ones exist and stay in the result.
        if (doc.Exists())
            snapshot.documents.push_back(std::move(doc));
    }
    return snapshot;
}

// Authentication.

Task<User> FolderBackend::SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) {
    return SignIn(email, password);
}

// Takes its arguments by value because a coroutine's reference parameters could dangle once it is
// suspended. The other private coroutines behind the public calls copy theirs for the same reason.
Task<User> FolderBackend::SignIn(std::string email, std::string password) {
    // Keeps the back end alive until the coroutine ends, even if the last outside owner lets go
    // during the wait.
    auto self = shared_from_this();
    co_await Latency();
    if (!IsOnline())
        throw CloudOfflineError();
    std::optional<User> user = users_.Verify(email, password);
    // Overwrites this coroutine's copy before the result is examined, so it happens for a right
    // and a wrong password alike. The caller's string is not touched.
    std::fill(password.begin(), password.end(), '\0');
    if (!user)
        throw CloudAuthError("The e-mail address or the password is wrong.");
    // Set only on success; a failed attempt leaves an earlier user signed in.
    currentUser_ = user;
    co_return *user;
}

// Documents.

bool FolderBackend::IsOnline() const {
    return online_ && Device::IsNetworkReachable();
}

int FolderBackend::ReadCount(const std::string& path) const {
    auto it = readCounts_.find(path);
    return it == readCounts_.end() ? 0 : it->second;
}
int FolderBackend::TotalReadCount() const {
    int total = 0;
    for (auto& [path, count] : readCounts_)
        total += count;
    return total;
}

Task<DocumentSnapshot> FolderBackend::GetSnapshotAsync(const DocumentReference& document, Source) {
    // Counted at the call, before the wait and the checks, so reads that later fail are included.
    // The source argument has no effect here.
    ++readCounts_[document.Path()];
    return GetDocument(document);
}
Task<QuerySnapshot> FolderBackend::GetSnapshotAsync(const CollectionReference& collection, Source) {
    ++readCounts_[collection.Path()];
    return GetCollection(collection, {});
}
Task<QuerySnapshot> FolderBackend::GetSnapshotAsync(const Query& query, Source) {
    ++readCounts_[query.Collection().Path()];
    return GetCollection(query.Collection(), query.NotInIds());
}

Task<DocumentSnapshot> FolderBackend::GetDocument(DocumentReference document) {
    auto self = shared_from_this();
    co_await Latency();
    // Checked inside the coroutine, so a bad path is reported through the task like the other read
    // errors.
    if (!document.IsValid())
        throw CloudInvalidArgumentError("'" + text::Excerpt(document.Path()) + "' is not a document path.");
    CheckRead(document.Path());
    co_return ReadDocument(document);
}

Task<QuerySnapshot> FolderBackend::GetCollection(CollectionReference collection, std::vector<std::string> notIn) {
    auto self = shared_from_this();
    co_await Latency();
    if (!collection.IsValid())
        throw CloudInvalidArgumentError("'" + text::Excerpt(collection.Path()) + "' is not a collection path.");
    CheckRead(collection.Path());
    QuerySnapshot snapshot = ReadCollection(collection);
    if (!notIn.empty()) {
        std::set<std::string> excluded(notIn.begin(), notIn.end());
        // The excluded ids are dropped after the whole collection has been read, so an excluded
        // document that cannot be read still fails the query.
        std::erase_if(snapshot.documents, [&](const DocumentSnapshot& d) { return excluded.count(d.Id()) > 0; });
    }
    co_return snapshot;
}

ListenerRegistration FolderBackend::Listen(const CollectionReference& collection,
                                           std::function<void(const QuerySnapshot&)> onSnapshot) {
    auto state = std::make_shared<ListenerState>();
    state->collection = collection;
    state->onSnapshot = std::move(onSnapshot);
    RunListener(shared_from_this(), state);
    // Stopping only sets a flag; the loop sees it after its next frame wait and ends without
    // another snapshot.
    return ListenerRegistration([state] { state->stopped = true; });
}

// Polls until the listener is stopped or the back end is gone. It is static and gives up its
// strong pointer at once, because a loop holding one across frames would keep the back end alive
// forever. Each pass locks the weak pointer again and releases it before the next wait.
Task<void> FolderBackend::RunListener(std::shared_ptr<FolderBackend> owner, std::shared_ptr<ListenerState> state) {
    std::weak_ptr<FolderBackend> weak = owner;
    owner.reset();
    while (true) {
        co_await NextFrame();
        auto self = weak.lock();
        if (!self || state->stopped)
            co_return;
        // While offline nothing is compared or recorded, so changes made meanwhile are reported
        // together once the back end is online again.
        if (!self->IsOnline() || !state->collection.IsValid())
            continue;
        auto stamps = ScanFolder(self->CollectionFolder(state->collection));
        // Unchanged write times and sizes end the pass without opening a file.
        if (!state->first && stamps == state->stamps)
            continue;
        QuerySnapshot snapshot;
        std::map<std::string, std::string> contents;
        for (auto& [id, stamp] : stamps) {
            DocumentReference ref = state->collection.Document(id);
            std::optional<DocumentText> content;
            try {
                content = self->ReadDocumentFile(ref);
            } catch (const CloudError&) {
            }
            if (!content)
                continue;
            DocumentSnapshot doc = ParseDocument(ref, content->content, content->refusal);
            auto known = state->contents.find(id);
            if (state->first || known == state->contents.end())
                snapshot.changes.push_back({DocumentChangeType::Added, doc});
            else if (known->second != content->content)
                snapshot.changes.push_back({DocumentChangeType::Modified, doc});
            // Moved only now, after the parse and the comparison have used the text.
            contents[id] = std::move(content->content);
            snapshot.documents.push_back(std::move(doc));
        }
        // What was known before and is absent from this pass was removed. The change carries a
        // missing snapshot, so only its reference can be used.
        for (auto& [id, content] : state->contents)
            if (!contents.count(id))
                snapshot.changes.push_back(
                    {DocumentChangeType::Removed, DocumentSnapshot::Missing(state->collection.Document(id))});
        // The state is brought up to date before the callback runs, so a callback that throws does
        // not get the same changes again on the next frame.
        bool first = state->first;
        state->first = false;
        state->stamps = std::move(stamps);
        state->contents = std::move(contents);
        // New stamps with the same contents are remembered but not reported. The first snapshot
        // goes out even when empty.
        if (!first && snapshot.changes.empty())
            continue;
        try {
            state->onSnapshot(snapshot);
        } catch (const std::exception& e) {
            // One failing callback is logged and does not end the listener.
            Log::Exception(e, "collection listener of " + state->collection.Path());
        }
    }
}

// Acts on the files directly, with no wait, online check or injected fault, so data can be
// prepared while the back end is offline.
Result<> FolderBackend::SetDocument(const DocumentReference& document, const Json& fields) {
    if (!document.IsValid())
        return Failure{"'" + text::Excerpt(document.Path()) + "' is not a document path."};
    return files::WriteAtomically(DocumentFile(document), fields.dump(2) + "\n");
}

bool FolderBackend::DeleteDocument(const DocumentReference& document) {
    if (!document.IsValid())
        return false;
    std::error_code ec;
    // False both when there was no such file and when removing it failed. The document's
    // sub-collections lie in a folder beside the file and remain.
    return fs::remove(DocumentFile(document), ec);
}

// Storage.

StorageReference FolderBackend::StorageRoot() const {
    return StorageReference(bucket_, "");
}

StorageReference FolderBackend::GetReferenceFromUrl(const std::string& url) const {
    StorageReference ref;
    if (!StorageReference::TryParseGsUrl(url, ref) || !ref.IsValidFilePath())
        throw CloudInvalidArgumentError("'" + text::Excerpt(url) + "' is not the gs:// address of a stored file.");
    return ref;
}

Task<std::string> FolderBackend::GetDownloadUrlAsync(const StorageReference& reference) {
    return GetDownloadUrl(reference);
}

// Checks the form of the address first, then the online state, then that the file exists, so the
// earliest of these problems is the one reported.
Task<std::string> FolderBackend::GetDownloadUrl(StorageReference reference) {
    auto self = shared_from_this();
    co_await Latency();
    if (!reference.IsValidFilePath())
        throw CloudInvalidArgumentError("'" + text::Excerpt(reference.ToGsUrl()) +
                                        "' is not the address of a stored file.");
    if (!IsOnline())
        throw CloudOfflineError();
    // The bucket is the first folder: bucket "local" with path "a/b.png" gives "local/a/b.png".
    // The same relative path serves as the disk location and as the path on the loopback server,
    // whose root is the storage folder.
    fs::path relative = fs::path(reference.Bucket()) / reference.FullPath();
    fs::path file = fs::path(StorageFolder()) / relative;
    // A stored file is one inside the storage folder; a link out of it counts as missing.
    auto stored = files::FindInside(StorageFolder(), relative.string());
    if (stored == files::InsideRead::Status::Outside)
        Log::Warning("The stored file " + reference.ToGsUrl() +
                     " is a link out of the storage folder; it is not served.");
    if (stored != files::InsideRead::Status::Read)
        throw CloudNotFoundError("Object does not exist at location " + reference.ToGsUrl() + ".");
    // The kind of address depends on whether the server runs at this moment, so two calls for one
    // file can give different addresses.
    if (server_.IsRunning())
        co_return server_.BaseUrl() + "/" + http::LoopbackServer::EncodePath(relative.generic_string());
    co_return FileUrl(file);
}

bool FolderBackend::IsStoredFileAddress(const std::string& url) const {
    std::string_view rest(url);
    // Seven characters for the scheme and at least one for the path; the scheme may be in any
    // case.
    if (rest.size() < 8 || text::ToLower(rest.substr(0, 7)) != "file://")
        return false;
    rest.remove_prefix(7);
    if (rest.empty() || rest.front() != '/')
        return false; // a host part, or no absolute path
    // Percent-decoded as the web layer reads it; a NUL or a bad escape names nothing.
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        // Both digits are checked before the conversion, since std::stoi would accept a sign, a
        // leading space or a single valid digit, as in "%4g".
        if (i + 2 >= rest.size() || !hex(rest[i + 1]) || !hex(rest[i + 2]))
            return false;
        char c = static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
        if (c == '\0')
            return false;
        path += c;
        // Skips the two digits, and the loop's own step skips the percent sign's place: in "a%20b"
        // the index goes from 1 to 3 and then to 4, the "b".
        i += 2;
    }
    // Under the storage folder as its addresses are written (absolute, not resolved), or resolved.
    std::error_code ec;
    // Dot segments are folded before the comparison, so "/d/storage/../users.json" is judged as
    // "/d/users.json".
    fs::path file = fs::path(path).lexically_normal();
    for (fs::path storage :
         {fs::absolute(StorageFolder(), ec).lexically_normal(), fs::weakly_canonical(StorageFolder(), ec)}) {
        // With the storage folder "/d/storage", "/d/storage/local/a.png" gives "local/a.png" and
        // goes on, while "/d/users.json" gives "../users.json" and is refused. The folder itself
        // gives "." and is no file.
        fs::path relative = file.lexically_relative(storage);
        if (ec || relative.empty() || *relative.begin() == ".." || relative == ".")
            continue;
        // Inside by every link on the way too.
        if (files::FindInside(storage.string(), relative.string()) == files::InsideRead::Status::Read)
            return true;
    }
    return false;
}

Result<> FolderBackend::StartHttpServer(int port) {
    std::error_code ec;
    // The folder may not exist before the first file is stored, so it is made before the server is
    // given it as its root.
    fs::create_directories(StorageFolder(), ec);
    return server_.Start(StorageFolder(), port);
}
void FolderBackend::StopHttpServer() {
    server_.Stop();
}

// Remote configuration.

Task<void> FolderBackend::SetConfigSettingsAsync(ConfigSettings settings) {
    auto self = shared_from_this();
    settings_ = settings;
    co_await NextFrame();
}

Task<void> FolderBackend::SetDefaultsAsync(std::map<std::string, nlohmann::ordered_json> defaults) {
    auto self = shared_from_this();
    // Replaces the earlier defaults instead of adding to them. A null value sets no default, so
    // its key is treated as unknown.
    defaults_.clear();
    for (auto& [key, value] : defaults)
        if (!value.is_null())
            defaults_[key] = ValueText(value);
    co_await NextFrame();
}

// The fault stays in force for later fetches until it is set again.
void FolderBackend::SetFetchFault(FetchFault fault, DateTime throttledUntil) {
    fetchFault_ = fault;
    throttledUntil_ = throttledUntil;
}

Task<void> FolderBackend::FetchAsync(double cacheExpirationSeconds) {
    return Fetch(cacheExpirationSeconds);
}

// Fills the pending set `fetched_` from remoteconfig.json and leaves the active values alone. Each
// failure is recorded in `info_` before the exception is thrown, so Info() already tells the
// reason when the caller handles it.
Task<void> FolderBackend::Fetch(double cacheExpirationSeconds) {
    auto self = shared_from_this();
    co_await Latency();
    DateTime now = Clock::UtcNow();
    // A recent enough success is reused without reading the file: with an expiration of 3600, a
    // fetch made 600 seconds ago still counts. This comes before the fault and online checks, so a
    // reused result succeeds offline too.
    if (fetched_ && !info_.fetchTime.IsZero() &&
        static_cast<double>(now.Ticks() - info_.fetchTime.Ticks()) / DateTime::TicksPerSecond <
            cacheExpirationSeconds) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        co_return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Changes only the status: the values of an earlier successful fetch and its time are kept and
    // can still be activated.
    auto failWith = [&](FetchFailureReason reason) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
    };
    if (fetchFault_ == FetchFault::Stall) {
        // 5000 ms gives 5.0 seconds; 0 or less takes the default. The stall is tested before the
        // online state, so it runs its full time-out offline as well.
        double timeout = settings_.fetchTimeoutMs > 0 ? settings_.fetchTimeoutMs / 1000.0 : DefaultFetchTimeoutSeconds;
        co_await DelayRealtime(timeout);
        failWith(FetchFailureReason::Error);
        throw CloudError("The remote configuration fetch timed out.");
    }
    if (!IsOnline()) {
        failWith(FetchFailureReason::Error);
        throw CloudOfflineError();
    }
    if (fetchFault_ == FetchFault::Fail) {
        failWith(FetchFailureReason::Error);
        throw CloudError("The remote configuration fetch failed.");
    }
    if (fetchFault_ == FetchFault::Throttle) {
        failWith(FetchFailureReason::Throttled);
        info_.throttledEndTime = throttledUntil_;
        throw CloudError("The remote configuration fetch is throttled.");
    }
    std::map<std::string, std::string> parameters;
    std::string file = (fs::path(options_.folder) / "remoteconfig.json").string();
    auto stored = files::ReadStored(file, json_limits::RemoteConfig.maxBytes);
    // Without the file the fetch succeeds with no parameters, and activating that clears the
    // earlier remote values.
    if (stored.status != files::StoredFile::Status::Missing) {
        Json doc =
            stored ? TryReadJson(stored.content, json_limits::RemoteConfig, file).value.value_or(Json()) : Json();
        // An object without "parameters" is accepted as empty; one whose "parameters" is not an
        // object is refused.
        if (!doc.is_object() || !doc.value("parameters", Json::object()).is_object()) {
            failWith(FetchFailureReason::Error);
            throw CloudError("The server's remote configuration is not readable.");
        }
        // Kept in a local because items() refers to the object it is called on, which must live
        // through the loop.
        Json server = doc.value("parameters", Json::object());
        for (auto& [key, value] : server.items())
            if (!value.is_null())
                parameters[key] = ValueText(value);
    }
    // The pending set is replaced as a whole, only after the file has been read completely, so a
    // failed fetch never leaves a mixture.
    fetched_ = std::move(parameters);
    fetchedIsActive_ = false;
    info_.fetchTime = now;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
}

Task<bool> FolderBackend::ActivateAsync() {
    auto self = shared_from_this();
    co_await NextFrame();
    // Nothing fetched yet, or the last fetch is active already.
    if (!fetched_ || fetchedIsActive_)
        co_return false;
    // Compared before the assignment below. A new fetch with the same values is marked active but
    // reports false.
    bool changed = active_ != *fetched_;
    active_ = *fetched_;
    fetchedIsActive_ = true;
    co_return changed;
}

// The set merges keys present in both maps and gives them back sorted.
std::vector<std::string> FolderBackend::Keys() const {
    std::set<std::string> keys;
    for (auto& [k, v] : defaults_)
        keys.insert(k);
    for (auto& [k, v] : active_)
        keys.insert(k);
    return {keys.begin(), keys.end()};
}

// An active remote value wins over the default of the same key. Values fetched but not yet
// activated are not seen here.
ConfigValue FolderBackend::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = defaults_.find(key); it != defaults_.end())
        return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue("", ValueSource::StaticValue);
}

// Dependencies.

Task<DependencyStatus> FolderBackend::CheckAndFixDependenciesAsync() {
    auto self = shared_from_this();
    co_await NextFrame();
    co_return dependencyStatus_;
}

// Analytics.

std::string FolderBackend::AnalyticsFile() const {
    if (!options_.analyticsFile.empty())
        return options_.analyticsFile;
    std::string appData = Device::AppDataFolder();
    return appData.empty() ? std::string() : (fs::path(appData) / "analytics.jsonl").string();
}

// Writes one JSON object per line. Without a file path the line is dropped; a failed write is
// logged and not thrown, so analytics cannot break the caller.
void FolderBackend::AppendAnalyticsLine(const Json& line) {
    std::string file = AnalyticsFile();
    if (file.empty())
        return;
    // The path is worked out for each line, so a changed app data folder moves the output to the
    // new place. A stream closed after a failed write is opened again here.
    if (!analyticsOut_ || analyticsOutPath_ != file) {
        analyticsOut_.reset();
        std::error_code ec;
        if (fs::path(file).has_parent_path())
            fs::create_directories(fs::path(file).parent_path(), ec);
        // Append mode keeps the lines of earlier runs.
        analyticsOut_.reset(std::fopen(file.c_str(), "ab"));
        analyticsOutPath_ = file;
    }
    std::string text = line.dump() + '\n';
    // A failed open leaves a null stream, which ends the test before fwrite or fflush could use
    // it.
    bool ok = analyticsOut_ && std::fwrite(text.data(), 1, text.size(), analyticsOut_.get()) == text.size() &&
              std::fflush(analyticsOut_.get()) == 0;
    if (!ok) {
        analyticsOut_.reset(); // opened again for the next line
        Log::Warning("The analytics file '" + file + "' cannot be written.");
    }
}

void FolderBackend::SetAnalyticsCollectionEnabled(bool enabled) {
    analyticsEnabled_ = enabled;
    // Written for switching off as well, so the file shows where a gap in the events begins.
    AppendAnalyticsLine({{"time", Clock::UtcNow().ToIsoString()}, {"collectionEnabled", enabled}});
}

void FolderBackend::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
    AppendAnalyticsLine({{"time", Clock::UtcNow().ToIsoString()}, {"userProperty", name}, {"value", value}});
}

// While collection is off an event reaches neither the memory list nor the file. User properties
// do not depend on this switch.
void FolderBackend::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!analyticsEnabled_)
        return;
    events_.push_back(AnalyticsEvent{name, parameters});
    Json params = Json::object();
    // Visiting the variant lets each value keep its own JSON type. If a name occurs twice, the
    // written line has the last value, while the list in memory keeps both.
    for (auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    AppendAnalyticsLine({{"time", Clock::UtcNow().ToIsoString()}, {"event", name}, {"parameters", params}});
}

// Clears what is held in memory; the analytics file keeps its lines.
void FolderBackend::ClearAnalytics() {
    events_.clear();
    userProperties_.clear();
}

void FolderBackend::FailReads(std::string pathPrefix, std::string message) {
    // Faults add up until they are cleared, and a later one does not override an earlier one that
    // matches the same path.
    readFaults_.push_back(ReadFault{std::move(pathPrefix), false, std::move(message)});
}
void FolderBackend::CancelReads(std::string pathPrefix) {
    readFaults_.push_back(ReadFault{std::move(pathPrefix), true, {}});
}

} // namespace host::cloud
