#pragma once
#include <memory>
#include <string>

#include "app/catalogue/cataloguesession/CatalogueLists.hpp"
#include "app/catalogue/cataloguesession/IdLookups.hpp"
#include "app/catalogue/records/EnvironmentMetadataRoot.hpp"
#include "app/catalogue/records/FirebaseUser.hpp"
#include "app/config/RemoteConfigValues.hpp"
#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// The app's catalogue session: what was loaded from the cloud back end for the whole life of the app, the
// reachability reading, developer mode, the selected title and the search text kept across screens.
// Everything runs on the main thread. Reset() returns it to its start state (tests).
class Session : public IdLookups {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    // The preferences-store integer that switches developer mode on (1).
    static constexpr const char* DevModeKey = "Orlind.App.DevMode";

    // The user document of the signed-in account; null when signed out, offline, missing or unreadable.
    static std::shared_ptr<const Backend::FirebaseUser> UserData();
    // The loaded environment document; at start a record without id with the default page settings, null
    // after a load that could not read it.
    static std::shared_ptr<const Backend::EnvironmentMetadataRoot> Environment();
    // The validated catalogue in the database's order.
    static TitleList TitleMetaData();
    static void SetTitleMetaData(TitleList titles);
    static ContentMap TitleContentMetaData();
    static void SetTitleContentMetaData(ContentMap content);
    // The environment's rows, then the user's personal rows; an empty list at start.
    static CategoryList Categories();
    static TopBannerList TopBanners();
    static FlagList Flags();
    static std::shared_ptr<const Backend::RemoteConfigValues> RemoteConfig();
    // Replaces the remote configuration until the next load (tests and code that builds its own).
    static void SetRemoteConfig(std::shared_ptr<const Backend::RemoteConfigValues> config);
    // The banner shown without network (a scene-object template).
    static host::Ref<host::SceneObject> OfflineTopbanner();
    static void SetOfflineTopbanner(host::Ref<host::SceneObject> banner);

    // The next LoadFirebaseData loads again even when data is present.
    static bool ReloadRequested();
    static void SetReloadRequested(bool requested);
    // The last reachability reading (taken when the session is first used, then by CheckInternet).
    static bool HasInternet();
    static const std::string& CachedSearchInput();
    static void SetCachedSearchInput(std::string text);

    // The title the user looks at; every set raises OnSelectedBookChange with the new value.
    static TitlePtr SelectedTitle();
    static void SetSelectedTitle(TitlePtr title);
    static host::Event<TitlePtr>& OnSelectedBookChange();

    // Derived values.
    // The environment's id; empty when there is none.
    static std::string Env();
    // "dev" in developer mode, else "prod".
    static std::string WantedEnv();
    // The wanted environment's catalogue is loaded (the offline catalogue never counts).
    static bool FirebaseDataLoaded();
    // A user is signed in and the user document of that account, as loaded, grants developer rights.
    static bool IsDevModeAvailable();
    // The stored switch is 1 and developer mode is available. Setting writes 1 or 0 to the store only.
    static bool IsDevModeEnabled();
    static void SetIsDevModeEnabled(bool enabled);
    static bool HasIsDevModeEnabledKey();

    // Loads the catalogue unless it is loaded and no reload was requested. Single flight: every caller
    // awaits the one running load. Completes when the load has finished; never fails (failures are logged).
    static host::Task<void> LoadFirebaseData();
    // Reads the reachability into HasInternet and returns it.
    static bool CheckInternet();
    // Keeps the titles of TitleMetaData that have a bundle for this platform and an active translation.
    static void SetValidatedTitleMetaData();

    // One line on the loaded catalogue: its counts and whether the device is online.
    static std::string Summary();

    static void Reset();

    // Fills the session with the offline catalogue (the favourites on the device); favourites installs it once
    // at start-up, so that the session needs nothing of favourites. Without one, an offline load finds none.
    using OfflineCatalogueLoader = void (*)();
    static bool SetOfflineCatalogueLoader(OfflineCatalogueLoader loader) {
        offlineLoader_ = loader;
        return true;
    }
    static void LoadOfflineCatalogue() {
        if (offlineLoader_)
            offlineLoader_();
    }

private:
    static inline OfflineCatalogueLoader offlineLoader_ = nullptr;
};

} // namespace Orlind::App
