#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudBackend.hpp"
#include "cloud/UserStore.hpp"
#include "http/LoopbackServer.hpp"

namespace host::cloud {

struct FolderBackendOptions {
    // The back end's folder (layout below).
    std::string folder;
    // The JSON-lines file the analytics events are appended to. Empty: "analytics.jsonl" in the device's
    // app data folder, or memory only when there is none.
    std::string analyticsFile;
    // Frames until a read completes (at least 1).
    int readLatencyFrames = 1;
};

// What the remote-configuration service does with the next fetches, for tests.
enum class FetchFault { None, Fail, Throttle, Stall };

// The local back end: everything lives in one folder.
//   documents/<collection>/<id>.json      a document (its fields; timestamps, references and integral
//                                         doubles as tagged values, see FieldValues)
//   documents/<collection>/<id>/<sub>/    the sub-collections of that document, beside it
//   storage/<bucket>/<path>               stored files
//   remoteconfig.json                     {"parameters": {"Key": value}}: the server's configuration
//   users.json                            the accounts (see UserStore)
//   cloud.json                            {"storageBucket": "..."} (optional; default bucket "local")
// Download addresses are file:// addresses into storage/, or http://127.0.0.1 addresses while the
// loopback server runs. The back end can be switched offline and made to fail, for tests.
class FolderBackend final : public CloudBackend, public std::enable_shared_from_this<FolderBackend> {
public:
    static std::shared_ptr<FolderBackend> Create(FolderBackendOptions options);
    static std::shared_ptr<FolderBackend> Create(std::string folder);
    ~FolderBackend() override;

    const std::string& Folder() const { return options_.folder; }
    std::string DocumentsFolder() const;
    std::string StorageFolder() const;
    UserStore& Users() { return users_; }

    // CloudBackend.
    Task<User> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) override;
    std::optional<User> CurrentUser() const override { return currentUser_; }
    void SignOut() override { currentUser_.reset(); }

    Task<DocumentSnapshot> GetSnapshotAsync(const DocumentReference& document, Source source) override;
    Task<QuerySnapshot> GetSnapshotAsync(const CollectionReference& collection, Source source) override;
    Task<QuerySnapshot> GetSnapshotAsync(const Query& query, Source source) override;
    ListenerRegistration Listen(const CollectionReference& collection,
                                std::function<void(const QuerySnapshot&)> onSnapshot) override;

    StorageReference StorageRoot() const override;
    StorageReference GetReferenceFromUrl(const std::string& url) const override;
    Task<std::string> GetDownloadUrlAsync(const StorageReference& reference) override;
    bool IsStoredFileAddress(const std::string& url) const override;

    Task<void> SetConfigSettingsAsync(ConfigSettings settings) override;
    Task<void> SetDefaultsAsync(std::map<std::string, nlohmann::ordered_json> defaults) override;
    Task<void> FetchAsync(double cacheExpirationSeconds) override;
    Task<bool> ActivateAsync() override;
    ConfigInfo Info() const override { return info_; }
    std::vector<std::string> Keys() const override;
    ConfigValue GetValue(const std::string& key) const override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // Writes a document's file atomically (tools and tests); listeners see the change on a later frame.
    Result<> SetDocument(const DocumentReference& document, const Json& fields);
    bool DeleteDocument(const DocumentReference& document);

    // Test controls. Offline (switched off here, or the device reports no network), every operation that
    // needs the network fails with CloudOfflineError.
    void SetOnline(bool online) { online_ = online; }
    bool IsOnline() const;
    // How many reads of a document or collection (a query counts as a read of its collection) were asked
    // for since the back end was made or the counts were cleared, failed ones included.
    int ReadCount(const std::string& path) const;
    int TotalReadCount() const;
    void ClearReadCounts() { readCounts_.clear(); }
    // Reads of documents and collections at `pathPrefix` or below it ("" for all) fail with `message`,
    // or are cancelled (TaskCanceledError), until the faults are cleared.
    void FailReads(std::string pathPrefix, std::string message = "The read failed.");
    void CancelReads(std::string pathPrefix);
    void ClearReadFaults() { readFaults_.clear(); }
    void SetFetchFault(FetchFault fault, DateTime throttledUntil = {});
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }

    // Serves storage/ over loopback HTTP; download addresses are then http addresses.
    Result<> StartHttpServer(int port = 0);
    void StopHttpServer();
    http::LoopbackServer& HttpServer() { return server_; }

    // What the analytics service received (while collection was on).
    const std::vector<AnalyticsEvent>& LoggedEvents() const { return events_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
    bool AnalyticsCollectionEnabled() const { return analyticsEnabled_; }
    std::string AnalyticsFile() const;
    void ClearAnalytics();

private:
    explicit FolderBackend(FolderBackendOptions options);
    struct ReadFault {
        std::string pathPrefix;
        bool cancel;
        std::string message;
    };
    struct ListenerState;

    Task<void> Latency();
    void CheckRead(const std::string& path) const;
    std::string DocumentFile(const DocumentReference& document) const;
    std::string CollectionFolder(const CollectionReference& collection) const;
    // The document file's text, or why it is not read (a file beyond the document limit is refused before it
    // is read); none when it is missing or a link out of the documents folder.
    struct DocumentText {
        std::string content;
        std::string refusal;
    };
    std::optional<DocumentText> ReadDocumentFile(const DocumentReference& document) const;
    DocumentSnapshot ReadDocument(const DocumentReference& document) const;
    QuerySnapshot ReadCollection(const CollectionReference& collection) const;
    void AppendAnalyticsLine(const Json& line);

    Task<User> SignIn(std::string email, std::string password);
    Task<DocumentSnapshot> GetDocument(DocumentReference document);
    Task<QuerySnapshot> GetCollection(CollectionReference collection, std::vector<std::string> notIn);
    Task<std::string> GetDownloadUrl(StorageReference reference);
    Task<void> Fetch(double cacheExpirationSeconds);
    static Task<void> RunListener(std::shared_ptr<FolderBackend> self, std::shared_ptr<ListenerState> state);

    FolderBackendOptions options_;
    UserStore users_;
    std::string bucket_;
    std::optional<User> currentUser_;
    bool online_ = true;
    std::vector<ReadFault> readFaults_;
    std::map<std::string, int> readCounts_;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    http::LoopbackServer server_;

    ConfigSettings settings_;
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    bool fetchedIsActive_ = false;
    std::map<std::string, std::string> active_;
    ConfigInfo info_;
    FetchFault fetchFault_ = FetchFault::None;
    DateTime throttledUntil_;

    bool analyticsEnabled_ = true;
    // The analytics file stays open while its path stays the same; each line is flushed as it is written.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> analyticsOut_;
    std::string analyticsOutPath_;
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, std::string> userProperties_;
};

} // namespace host::cloud
