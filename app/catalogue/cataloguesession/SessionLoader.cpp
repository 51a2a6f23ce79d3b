// The ordered catalogue load behind Session::LoadFirebaseData.
#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/cataloguesession/SessionState.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/catalogue/records/OrlindFirebaseExtensions.hpp"
#include "app/config/OrlindFirebaseRemoteConfig.hpp"
#include "log/Log.hpp"

namespace Orlind::App::detail {
namespace {

using namespace Backend;
using FirebaseIntegration::OrlindFirebase;
using FirebaseIntegration::OrlindFirebaseExtensions;
using FirebaseIntegration::OrlindFirebaseRemoteConfig;
using ContentEntries = std::remove_const_t<ContentMap::element_type>;

// Bundles made before this date, or without an "android" entry (on every platform), are too old to show.
const host::DateTime OldBundleLimit(2023, 11, 1);

// Thrown when the session was reset during an await: the load stops without writing.
struct LoadAbandoned {};

template <class T> SharedList<const T> ConstList(const std::vector<std::shared_ptr<T>>& items) {
    return MakeList(std::vector<std::shared_ptr<const T>>(items.begin(), items.end()));
}

// The favourite titles of the offline catalogue files whose bundles are on the device; a file that cannot
// be read fails the load with the catalogue unchanged.
void LoadOffline() {
    auto& s = State();
    s.userData = nullptr;
    Session::LoadOfflineCatalogue();
    s.catalogueEnv.clear();
}

std::unordered_set<std::string> Exclusions() {
    std::unordered_set<std::string> excluded;
    const auto& list = State().remoteConfig->TitleExclusionList;
    if (Session::IsDevModeEnabled() || !list)
        return excluded;
    for (auto& id : *list) {
        host::Log::Info("Title excluded by the remote configuration: " + id);
        excluded.insert(id);
    }
    return excluded;
}

std::unordered_set<std::string> OldBundles(const ContentEntries& content) {
    std::unordered_set<std::string> old;
    for (auto& [id, record] : content) {
        const ContentDataReference* android = nullptr;
        if (record->Platform)
            if (auto it = record->Platform->find("android"); it != record->Platform->end())
                android = &it->second;
        if (!android || android->Timestamp < OldBundleLimit)
            old.insert(id);
    }
    return old;
}

// Links each title to its environment and its bundle for this platform, keeps the playable titles, and fills
// every row with its playable titles in the row's order.
void Link(std::vector<std::shared_ptr<TitleData>>& titles,
          const std::vector<std::shared_ptr<CollectionPageCategory>>& categories, const ContentEntries& content) {
    const std::string env = Session::Env();
    const std::string platform = OrlindFirebase::PlatformKey();
    for (auto& title : titles) {
        title->RuntimeEnv = env;
        if (auto entry = content.find(title->Id); entry != content.end() && entry->second->Platform)
            if (auto bundle = entry->second->Platform->find(platform); bundle != entry->second->Platform->end())
                title->RuntimeContentMetaData = bundle->second;
    }
    titles = *Validated(MakeList(std::move(titles)));
    std::unordered_map<std::string, std::shared_ptr<TitleData>> firstById;
    for (auto& title : titles)
        firstById.emplace(title->Id, title);
    for (auto& category : categories) {
        category->RuntimeTitles.clear();
        for (auto& id : category->TitlesById)
            if (auto it = firstById.find(id); it != firstById.end())
                category->RuntimeTitles.push_back(it->second);
    }
}

host::Task<void> LoadSteps() {
    const uint64_t generation = Generation();
    auto checkAlive = [generation] {
        if (Generation() != generation)
            throw LoadAbandoned{};
    };
    // Held for the whole load, so that the client outlives every await.
    std::shared_ptr<host::cloud::CloudBackend> backend = host::cloud::CloudBackend::SharedInstance();
    if (!backend)
        throw std::logic_error("No cloud back end is set.");

    if (!Session::CheckInternet()) {
        LoadOffline();
        co_return;
    }
    State().reloadRequested = false;

    if (!State().checkedFirebaseDeps) {
        host::Log::Info("Checking the cloud client's dependencies (CheckAndFixDependenciesAsync).");
        co_await backend->CheckAndFixDependenciesAsync();
        checkAlive();
        State().checkedFirebaseDeps = true;
    }

    // The configuration is read with the developer mode of the previous load's user document...
    const bool configDevMode = Session::IsDevModeEnabled();
    RemoteConfigValues config = co_await OrlindFirebaseRemoteConfig::LoadRemoteConfig(configDevMode);
    checkAlive();
    State().remoteConfig = std::make_shared<const RemoteConfigValues>(std::move(config));

    std::shared_ptr<FirebaseUser> user;
    if (auto reference = OrlindFirebase::CurrentFirebaseUserReference())
        user = co_await OrlindFirebaseExtensions::GetTypedAsync<FirebaseUser>(*reference);
    checkAlive();
    State().userData = user;

    // ...and again when the user document just read changes it (a developer's first load, or rights that
    // were withdrawn), so that the configuration always matches the environment loaded below.
    if (const bool devMode = Session::IsDevModeEnabled(); devMode != configDevMode) {
        host::Log::Info(std::string("Developer mode is ") + (devMode ? "on" : "off") +
                        " for this user; reading the remote configuration again.");
        RemoteConfigValues again = co_await OrlindFirebaseRemoteConfig::LoadRemoteConfig(devMode);
        checkAlive();
        State().remoteConfig = std::make_shared<const RemoteConfigValues>(std::move(again));
    }

    const host::cloud::DocumentReference environmentRef = OrlindFirebase::Environment(Session::WantedEnv());
    std::shared_ptr<EnvironmentMetadataRoot> environment =
        co_await OrlindFirebaseExtensions::GetTypedAsync<EnvironmentMetadataRoot>(environmentRef);
    checkAlive();
    State().environment = environment;
    if (!environment)
        throw std::runtime_error("The environment document " + environmentRef.Path() +
                                 " is missing or cannot be read.");

    auto banners =
        co_await OrlindFirebaseExtensions::GetTypedAsync<TopBannerMetadata>(environment->TopBannersCollection());
    checkAlive();
    State().topBanners = ConstList(banners);

    const std::unordered_set<std::string> excluded = Exclusions();

    auto bundles =
        co_await OrlindFirebaseExtensions::GetTypedAsync<TitleContentMetaData>(environment->AssetBundlesCollection());
    checkAlive();
    auto entries = std::make_shared<ContentEntries>();
    for (auto& bundle : bundles)
        entries->emplace(bundle->Id, bundle);
    const ContentMap content = entries;
    State().content = content;

    // The titles whose bundles are not old, filtered here rather than by the database, which limits the
    // length of a not-in list and refuses an empty one. A failed read ends the load.
    const std::unordered_set<std::string> old = OldBundles(*content);
    host::cloud::QuerySnapshot snapshot =
        co_await backend->GetSnapshotAsync(environment->TitlesCollection(), host::cloud::Source::Default);
    checkAlive();
    std::erase_if(snapshot.documents, [&](const host::cloud::DocumentSnapshot& d) { return old.count(d.Id()) > 0; });
    std::vector<std::shared_ptr<TitleData>> titles = OrlindFirebaseExtensions::GetTyped<TitleData>(snapshot);
    std::erase_if(titles, [&](const std::shared_ptr<TitleData>& t) { return excluded.count(t->Id) > 0; });

    auto categories =
        co_await OrlindFirebaseExtensions::GetTypedAsync<CollectionPageCategory>(environment->CategoriesCollection());
    checkAlive();

    auto flags = co_await OrlindFirebaseExtensions::GetTypedAsync<FlagData>(environment->FlagsCollection());
    checkAlive();
    State().flags = ConstList(flags);

    if (user)
        categories.insert(categories.end(), user->PersonalCategories.begin(), user->PersonalCategories.end());

    // The titles and rows are published together once linked, so that no reader sees a half-built row.
    Link(titles, categories, *content);
    auto& s = State();
    s.titles = MakeList(std::move(titles));
    s.catalogueEnv = Session::Env();
    s.categories = MakeList(std::move(categories));
}

} // namespace

host::Task<void> RunCatalogueLoader() {
    try {
        co_await LoadSteps();
    } catch (const LoadAbandoned&) {
    } catch (const std::exception& e) {
        host::Log::Exception(e, "Loading the catalogue failed");
    }
}

} // namespace Orlind::App::detail
