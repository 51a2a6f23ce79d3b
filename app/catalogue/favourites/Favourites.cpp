/*
 * Keeps a favourite flag for each title in the preferences store and mirrors the flagged titles of
 * the loaded catalogue into a pair of files for offline use. A change stores the flag first, then
 * rewrites the files by reading the flags back, then raises the event and registers the analytics.
 * The way back runs through Session: a static initialiser hands it LoadFromDevice, which the
 * catalogue load calls when there is no network. Paths, event and bundle check sit in one lazily
 * created state, while the flags and files outlive it.
 */
#include "app/catalogue/favourites/Favourites.hpp"

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "app/analytics/TitleFavouredEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/offline/OfflinePair.hpp"
#include "app/catalogue/offline/TitleJsonSerializer.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {
namespace {

using Backend::TitleData;
using ContentEntries = std::remove_const_t<ContentMap::element_type>;

struct State {
    // Filled together with contentDataPath or not at all, so RequireFolder tests only this one.
    std::string favoritesPath;
    std::string contentDataPath;
    host::Event<Favourites::TitlePtr> favouriteStatusChanged;
    // By default the bundle cache tells whether a favourite's bundle is on the device.
    Favourites::BundleCheck bundleCheck = [](const TitleData& title) {
        return Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(title)->ExistsInCache();
    };
};
host::RuntimeValue<std::optional<State>> g_state;

State& Get() {
    if (!g_state) {
        g_state.Value().emplace();
        const std::string folder = host::Device::AppDataFolder();
        // Without a folder both paths stay empty: flags and events still work, but reading or
        // writing the files throws in RequireFolder.
        if (!folder.empty()) {
            g_state->favoritesPath = (std::filesystem::path(folder) / Favourites::FavoritesFileName).string();
            g_state->contentDataPath = (std::filesystem::path(folder) / Favourites::ContentDataFileName).string();
        }
    }
    return *g_state;
}

void RequireFolder() {
    if (Get().favoritesPath.empty())
        throw std::runtime_error("There is no app data folder for the offline catalogue files.");
}

// Asks the texture cache for a picture and lets it be; a failure stays inside the cache.
void Preload(const Backend::ContentDataReference& reference) {
    // The result is dropped without waiting. Catching here lets the caller go on to the remaining
    // pictures.
    try {
        (void)Caching::TextureCache::ReadFromCacheOrDownloadAsync(reference);
    } catch (const std::exception& e) {
        host::Log::Exception(e, "Pre-loading a picture for offline use");
    }
}

// The offline files are rewritten for a change that has already been made: a failure is logged, and the
// change is announced and registered all the same.
void SaveLogged(const Favourites::TitlePtr& title) {
    try {
        Favourites::SaveToDevice(title);
    } catch (const std::exception& e) {
        host::Log::Error(std::string("The offline catalogue files were not updated for the favourite change of ") +
                         title->Id + ": " + e.what());
    }
}

void Announce(const Favourites::TitlePtr& title, bool status) {
    Get().favouriteStatusChanged.Raise(title);
    Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(
        TitleFavouredEvent(*title, status, Session::IsDevModeAvailable()));
}

} // namespace

// Tells a stored 0 from a missing key, which Value reads alike as false; MigrateLegacyPref depends
// on the difference.
bool Favourites::BoolPrefWrapper::ValueSet() const {
    return host::Prefs::HasKey(Key);
}
bool Favourites::BoolPrefWrapper::Value() const {
    return host::Prefs::GetInt(Key, 0) == 1;
}
void Favourites::BoolPrefWrapper::SetValue(bool value) const {
    host::Prefs::SetInt(Key, value ? 1 : 0);
}
void Favourites::BoolPrefWrapper::Delete() const {
    host::Prefs::DeleteKey(Key);
}

std::string Favourites::PrefsKey(const std::string& id) {
    return "Favourite-" + id;
}

bool Favourites::IsFavourite(const TitleData* title) {
    if (!title)
        return false;
    if (title->Id == Session::RemoteConfig()->IntroTitleId)
        return false;
    // This look-up can write to the store. It must come before the read, or a title flagged only
    // under its legacy id would read as false.
    MigrateLegacyPref(title);
    return BoolPrefWrapper::Wrap(*title).Value();
}

void Favourites::MigrateLegacyPref(const TitleData* title) {
    if (!title || title->LegacyId.empty() || title->LegacyId == title->Id)
        return;
    const BoolPrefWrapper legacy = BoolPrefWrapper::Wrap(title->LegacyId);
    if (!legacy.ValueSet())
        return;
    const BoolPrefWrapper current = BoolPrefWrapper::Wrap(*title);
    // With legacy 1 and no current key, the title's id gets 1. With legacy 1 and a current 0, the
    // 0 stays, so a cleared favourite does not come back.
    if (!current.ValueSet())
        current.SetValue(legacy.Value());
    // Deleted in both cases, so the next call stops at the ValueSet test above.
    legacy.Delete();
}

void Favourites::SetFavouriteStatus(const TitlePtr& title, bool status) {
    if (!title) {
        host::Log::Error("A favourite change was asked for no title; nothing changed.");
        return;
    }
    // Stored before the save, because SaveToDevice picks the favourites by reading the flags.
    // Clearing stores 0 rather than deleting the key, so a remaining legacy flag cannot be
    // migrated over it.
    BoolPrefWrapper::Wrap(*title).SetValue(status);
    SaveLogged(title);
    Announce(title, status);
}

void Favourites::SaveToDevice(const TitlePtr& titleData) {
    State& s = Get();
    std::string failures;
    try {
        RequireFolder();
        std::vector<TitlePtr> favourites;
        std::set<std::string> ids;
        if (auto titles = Session::TitleMetaData())
            for (auto& title : *titles)
                if (IsFavourite(title)) {
                    favourites.push_back(title);
                    // The ids select the bundle records below, so the second file holds records of
                    // favourites only. IsFavourite is false for a null entry, so title is set
                    // here.
                    ids.insert(title->Id);
                }
        std::vector<TitleJsonSerializer::ContentPtr> content;
        if (auto entries = Session::TitleContentMetaData())
            for (auto& [id, record] : *entries)
                if (ids.count(id))
                    content.push_back(record);
        OfflinePair(s.favoritesPath, s.contentDataPath).Write(favourites, content);
    } catch (const std::exception& e) {
        // Held back until the pictures have been asked for, then thrown at the end as a
        // std::runtime_error.
        failures = e.what();
    }
    if (titleData) {
        for (auto& screenshot : titleData->Screenshots)
            Preload(screenshot);
        if (titleData->Translations)
            for (auto& [language, translation] : *titleData->Translations)
                if (translation.CoverAsset)
                    Preload(*translation.CoverAsset);
    }
    if (!failures.empty())
        throw std::runtime_error(failures);
}

void Favourites::LoadFromDevice() {
    State& s = Get();
    RequireFolder();
    // Read before any Session setter runs; during an offline load, RunCatalogueLoader logs what is
    // thrown here.
    auto [titles, content] = OfflinePair(s.favoritesPath, s.contentDataPath).Read();

    if (!s.bundleCheck && !titles.empty())
        host::Log::Warning("Offline: no bundle cache can tell which favourite titles are on the device, so none "
                           "is shown.");
    const std::string platform = FirebaseIntegration::OrlindFirebase::PlatformKey();
    std::vector<TitlePtr> kept;
    for (auto& title : titles) {
        // Linked before the bundle check, which looks at RuntimeContentMetaData. A title with no
        // record, or none for this platform, gets nothing assigned here.
        if (auto entry = content.find(title->Id); entry != content.end() && entry->second->Platform)
            if (auto bundle = entry->second->Platform->find(platform); bundle != entry->second->Platform->end())
                title->RuntimeContentMetaData = bundle->second;
        if (title->RuntimeContentMetaData && s.bundleCheck && s.bundleCheck(*title))
            kept.push_back(title);
    }
    // Built while kept still holds the titles, since it is moved into the session below. For a
    // repeated id, emplace keeps the first entry.
    auto keptContent = std::make_shared<ContentEntries>();
    for (auto& title : kept)
        if (auto entry = content.find(title->Id); entry != content.end())
            keptContent->emplace(entry->first, entry->second);
    Session::SetTitleMetaData(MakeList(std::move(kept)));
    Session::SetTitleContentMetaData(std::move(keptContent));
    // Works on the session's own title list, so it has to follow SetTitleMetaData.
    Session::SetValidatedTitleMetaData();
}

void Favourites::UnfavouriteAllBooks() {
    // This copy of the pointer keeps the list alive through the loop, even if a listener replaces
    // the session's catalogue.
    auto titles = Session::TitleMetaData();
    if (!titles)
        return;
    for (auto& title : *titles) {
        if (!title)
            continue;
        BoolPrefWrapper::Wrap(*title).Delete();
        // A legacy flag left in place would be migrated back under the id by the next look-up.
        if (!title->LegacyId.empty() && title->LegacyId != title->Id)
            BoolPrefWrapper::Wrap(title->LegacyId).Delete();
        // The files are rewritten after each title: with A and C flagged among A, B and C, the
        // writes hold C, then C, then nothing.
        SaveLogged(title);
        Announce(title, false);
    }
}

host::Event<Favourites::TitlePtr>& Favourites::FavouriteStatusChanged() {
    return Get().favouriteStatusChanged;
}
const std::string& Favourites::FavoritesPath() {
    return Get().favoritesPath;
}
const std::string& Favourites::ContentDataPath() {
    return Get().contentDataPath;
}
void Favourites::SetBundleCheck(BundleCheck check) {
    Get().bundleCheck = std::move(check);
}
void Favourites::Reset() {
    // The next use builds the state afresh, with the default bundle check and newly read paths.
    // Stored flags and files are not touched.
    g_state.Reset();
}

namespace {
// An offline catalogue load fills the session with the favourites on the device.
const bool g_offlineLoaderInstalled = Session::SetOfflineCatalogueLoader(&Favourites::LoadFromDevice);
} // namespace

} // namespace Orlind::App
