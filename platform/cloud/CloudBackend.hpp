#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/AnalyticsEvent.hpp"
#include "cloud/ConfigValue.hpp"
#include "cloud/DocumentSnapshot.hpp"
#include "cloud/ListenerRegistration.hpp"
#include "cloud/References.hpp"
#include "cloud/User.hpp"
#include "tasks/Task.hpp"

namespace host::cloud {

// Where a read is served from. The local back end has no cache of its own and serves every source alike.
enum class Source { Default, Server, Cache };

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);
const char* LastFetchStatusName(LastFetchStatus status);

// The hosted back end as the app sees it: e-mail sign-in, the document database, file storage, remote
// configuration, the dependency check and event analytics. Every asynchronous operation completes on a
// later frame, from the main-thread queue; its failure is one of the errors of CloudErrors.hpp.
class CloudBackend {
public:
    virtual ~CloudBackend() = default;

    // The back end the app uses, set at start-up (and by tests). Instance() throws when none is set.
    static CloudBackend& Instance();
    static std::shared_ptr<CloudBackend> SharedInstance();
    static bool HasInstance();
    static void SetInstance(std::shared_ptr<CloudBackend> backend);

    // Authentication.
    virtual Task<User> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) = 0;
    virtual std::optional<User> CurrentUser() const = 0;
    virtual void SignOut() = 0;

    // Document database.
    virtual Task<DocumentSnapshot> GetSnapshotAsync(const DocumentReference& document, Source source) = 0;
    virtual Task<QuerySnapshot> GetSnapshotAsync(const CollectionReference& collection, Source source) = 0;
    virtual Task<QuerySnapshot> GetSnapshotAsync(const Query& query, Source source) = 0;
    // Calls `onSnapshot` with the collection as it is (on a later frame), then with every change of it.
    virtual ListenerRegistration Listen(const CollectionReference& collection,
                                        std::function<void(const QuerySnapshot&)> onSnapshot) = 0;

    // File storage.
    virtual StorageReference StorageRoot() const = 0;
    // Throws CloudInvalidArgumentError when `url` is not a "gs" address of a file.
    virtual StorageReference GetReferenceFromUrl(const std::string& url) const = 0;
    virtual Task<std::string> GetDownloadUrlAsync(const StorageReference& reference) = 0;
    // Whether `url` is a file:// address of a file in this back end's own storage: the only local files a
    // document may point at.
    virtual bool IsStoredFileAddress(const std::string& url) const = 0;

    // Remote configuration.
    virtual Task<void> SetConfigSettingsAsync(ConfigSettings settings) = 0;
    // The in-app defaults, replacing earlier ones: text as it is; other JSON values by their JSON text;
    // null leaves the key without a default.
    virtual Task<void> SetDefaultsAsync(std::map<std::string, nlohmann::ordered_json> defaults) = 0;
    // Fetches the server's configuration, unless one fetched less than `cacheExpirationSeconds` ago is kept.
    virtual Task<void> FetchAsync(double cacheExpirationSeconds) = 0;
    // Makes the fetched configuration the active one; true when it changed.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;
    // The keys of the defaults and of the active configuration.
    virtual std::vector<std::string> Keys() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;

    // Checks (and would fix) what the client needs on the device.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;

    // Event analytics.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

} // namespace host::cloud
