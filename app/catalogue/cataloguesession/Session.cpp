/*
 * Gives static access to one shared session state, created on first use, and derives answers from
 * it. The developer-mode rules decide the wanted environment, this decides whether the loaded
 * catalogue still fits, and that decides whether LoadFirebaseData starts the loader. Lists are
 * swapped as whole pointers, so a caller keeps the list it was given.
 */
#include "app/catalogue/cataloguesession/Session.hpp"

#include <optional>

#include "app/catalogue/cataloguesession/SessionState.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "device/Device.hpp"
#include "localization/Localization.hpp"
#include "prefs/Prefs.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {
namespace detail {
namespace {
host::RuntimeValue<std::optional<SessionState>> g_state;
// Kept apart from the state because it has to outlive it: Reset raises it by one, so a number
// noted earlier no longer matches afterwards.
host::RuntimeValue<uint64_t> g_generation{1};
} // namespace

// The network is read once at creation, so HasInternet has a real answer before the first
// CheckInternet. Do not keep the returned reference across a Reset.
SessionState& State() {
    if (!g_state) {
        g_state.Value().emplace();
        g_state->hasInternet = host::Device::IsNetworkReachable();
    }
    return *g_state;
}

uint64_t Generation() {
    return g_generation;
}

namespace {
// The content caches read the small-download time-out of the current catalogue's remote configuration.
int SmallResourceTimeout() {
    auto config = Session::RemoteConfig();
    return config ? config->WebTimeoutSmallResources : 0;
}
// The variable exists for its initialiser, which registers the function; the function itself reads
// the state only when it is called.
const bool g_timeoutSourceInstalled = Caching::FirebaseFileCache::SetSmallResourceTimeoutSource(&SmallResourceTimeout);
} // namespace

// A null list stays null, so "nothing loaded" remains distinct from an empty list, where no title
// passed. A title needs both its bundle metadata and a translation for the current language; the
// new list shares the title objects.
TitleList Validated(const TitleList& titles) {
    if (!titles)
        return titles;
    const std::string& language = host::Localization::CurrentLanguageCode();
    std::vector<Session::TitlePtr> kept;
    kept.reserve(titles->size());
    for (auto& title : *titles)
        if (title && title->RuntimeContentMetaData && title->ActiveTranslation(language))
            kept.push_back(title);
    return MakeList(std::move(kept));
}

} // namespace detail

using detail::State;
using FirebaseIntegration::OrlindFirebase;

std::shared_ptr<const Backend::FirebaseUser> Session::UserData() {
    return State().userData;
}
std::shared_ptr<const Backend::EnvironmentMetadataRoot> Session::Environment() {
    return State().environment;
}
TitleList Session::TitleMetaData() {
    return State().titles;
}
void Session::SetTitleMetaData(TitleList titles) {
    State().titles = std::move(titles);
}
ContentMap Session::TitleContentMetaData() {
    return State().content;
}
void Session::SetTitleContentMetaData(ContentMap content) {
    State().content = std::move(content);
}
CategoryList Session::Categories() {
    return State().categories;
}
TopBannerList Session::TopBanners() {
    return State().topBanners;
}
FlagList Session::Flags() {
    return State().flags;
}
std::shared_ptr<const Backend::RemoteConfigValues> Session::RemoteConfig() {
    return State().remoteConfig;
}
void Session::SetRemoteConfig(std::shared_ptr<const Backend::RemoteConfigValues> config) {
    State().remoteConfig = std::move(config);
}
host::Ref<host::SceneObject> Session::OfflineTopbanner() {
    return State().offlineTopbanner;
}
void Session::SetOfflineTopbanner(host::Ref<host::SceneObject> banner) {
    State().offlineTopbanner = std::move(banner);
}

bool Session::ReloadRequested() {
    return State().reloadRequested;
}
void Session::SetReloadRequested(bool requested) {
    State().reloadRequested = requested;
}
bool Session::HasInternet() {
    return State().hasInternet;
}
const std::string& Session::CachedSearchInput() {
    return State().cachedSearchInput;
}
void Session::SetCachedSearchInput(std::string text) {
    State().cachedSearchInput = std::move(text);
}

Session::TitlePtr Session::SelectedTitle() {
    return State().selectedTitle;
}
// The state is written before the event is raised, so a handler that calls SelectedTitle already
// sees the new title. The event is raised even if the same title is set again.
void Session::SetSelectedTitle(TitlePtr title) {
    auto& s = State();
    s.selectedTitle = title;
    s.onSelectedBookChange.Raise(std::move(title));
}
host::Event<Session::TitlePtr>& Session::OnSelectedBookChange() {
    return State().onSelectedBookChange;
}

std::string Session::Env() {
    auto& environment = State().environment;
    return environment ? environment->Id : std::string();
}

std::string Session::WantedEnv() {
    return IsDevModeEnabled() ? "dev" : "prod";
}

// If "prod" is loaded and developer mode is switched on, the wanted environment becomes "dev", so
// this turns false and the next LoadFirebaseData runs the loader.
bool Session::FirebaseDataLoaded() {
    auto& s = State();
    // The rows and titles must come from the environment that is loaded: a load that failed after reading a
    // new environment leaves the previous environment's catalogue, and the offline catalogue has none.
    const std::string env = Env();
    return !env.empty() && env == WantedEnv() && s.catalogueEnv == env && DataExists(s.titles) &&
           DataExists(s.categories);
}

bool Session::IsDevModeAvailable() {
    if (!OrlindFirebase::IsSignedIn())
        return false;
    // Only the signed-in account's own document counts: a document loaded for an earlier account grants
    // nothing to the next one.
    auto& user = State().userData;
    auto current = OrlindFirebase::auth().CurrentUser();
    return user && current && user->Id == current->uid && Backend::FirebaseUser::GrantsDeveloperRights(user.get());
}

// The stored 1 is only a wish: it has no effect while the account lacks the rights, and it counts
// again once they are back.
bool Session::IsDevModeEnabled() {
    return host::Prefs::GetInt(DevModeKey, 0) == 1 && IsDevModeAvailable();
}
void Session::SetIsDevModeEnabled(bool enabled) {
    host::Prefs::SetInt(DevModeKey, enabled ? 1 : 0);
}
bool Session::HasIsDevModeEnabledKey() {
    return host::Prefs::HasKey(DevModeKey);
}

host::Task<void> Session::LoadFirebaseData() {
    // A requested reload goes to the loader even when the catalogue fits. The request is not
    // cleared here.
    if (FirebaseDataLoaded() && !ReloadRequested())
        return host::CompletedTask();
    return State().loader.Join(detail::RunCatalogueLoader);
}

bool Session::CheckInternet() {
    auto& s = State();
    s.hasInternet = host::Device::IsNetworkReachable();
    return s.hasInternet;
}

void Session::SetValidatedTitleMetaData() {
    auto& s = State();
    // The filtered list replaces the stored one, so a title dropped for lack of a translation does
    // not return by validating again after a language change; the full list must be set first.
    s.titles = detail::Validated(s.titles);
}

std::string Session::Summary() {
    auto& s = State();
    // A null list counts as 0, so the text does not tell "not loaded" from "empty".
    auto count = [](const auto& list) { return std::to_string(list ? list->size() : 0); };
    return "Catalogue: " + count(s.titles) + " titles, " + count(s.categories) + " categories, " + count(s.topBanners) +
           " top banners, " + count(s.flags) + " flags, " + (s.hasInternet ? "online" : "offline") + ".";
}

void Session::Reset() {
    detail::g_state.Reset();
    ++detail::g_generation.Value();
}

} // namespace Orlind::App
