#pragma once
// The session's static state, shared by Session.cpp and the loader; not for other callers.
#include <cstdint>
#include <memory>
#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/cataloguesession/SingleFlight.hpp"

namespace Orlind::App::detail {

struct SessionState {
    std::shared_ptr<const Backend::FirebaseUser> userData;
    std::shared_ptr<const Backend::EnvironmentMetadataRoot> environment =
        std::make_shared<const Backend::EnvironmentMetadataRoot>();
    TitleList titles;
    ContentMap content;
    CategoryList categories = MakeList<Backend::CollectionPageCategory>({});
    TopBannerList topBanners;
    FlagList flags;
    std::shared_ptr<const Backend::RemoteConfigValues> remoteConfig =
        std::make_shared<const Backend::RemoteConfigValues>();
    host::Ref<host::SceneObject> offlineTopbanner;
    bool reloadRequested = false;
    bool hasInternet = false;
    std::string cachedSearchInput;
    bool checkedFirebaseDeps = false;
    SingleFlight loader;
    Session::TitlePtr selectedTitle;
    host::Event<Session::TitlePtr> onSelectedBookChange;
    // The environment whose titles and rows are published; empty for the offline catalogue, or before the
    // first online load.
    std::string catalogueEnv;
};

// The state, created (with a reachability reading) on first use after start or Reset.
SessionState& State();
// Changes with every Reset, so that a load started before it stops writing.
uint64_t Generation();

// The titles of `titles` with a bundle for this platform and an active translation, in order.
TitleList Validated(const TitleList& titles);

// The ordered catalogue load; logs its failure and never fails.
host::Task<void> RunCatalogueLoader();

} // namespace Orlind::App::detail
