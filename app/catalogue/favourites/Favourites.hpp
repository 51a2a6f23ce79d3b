#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"

namespace Orlind::App {

// The favourite titles: one flag per title in the preferences store, an event for every change, the
// offline catalogue files kept in step with the favourites of the loaded catalogue, and the offline
// catalogue built from those files. Main thread only; Reset() returns it to its start state (tests).
class Favourites {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    // Whether a title's bundle (its RuntimeContentMetaData) is on the device.
    using BundleCheck = std::function<bool(const Backend::TitleData& title)>;

    static constexpr const char* FavoritesFileName = "Favorites.json";
    static constexpr const char* ContentDataFileName = "FavoritesContentMetaData.json";

    // One preferences-store integer seen as a boolean: true when it holds 1.
    class BoolPrefWrapper {
    public:
        explicit BoolPrefWrapper(std::string key) : Key(std::move(key)) {}
        static BoolPrefWrapper Wrap(const std::string& id) { return BoolPrefWrapper(PrefsKey(id)); }
        static BoolPrefWrapper Wrap(const Backend::TitleData& title) { return Wrap(title.Id); }

        std::string Key;
        bool ValueSet() const;
        bool Value() const;
        void SetValue(bool value) const;
        void Delete() const;
    };

    // "Favourite-" followed by the id.
    static std::string PrefsKey(const std::string& id);

    // False for no title and for the intro title; moves a legacy flag to the title's id first.
    static bool IsFavourite(const Backend::TitleData* title);
    static bool IsFavourite(const TitlePtr& title) { return IsFavourite(title.get()); }
    // Sets or clears the flag, rewrites the offline files, raises FavouriteStatusChanged and registers a
    // TitleFavouredEvent. Files that cannot be written are logged; the event and analytics follow anyway.
    static void SetFavouriteStatus(const TitlePtr& title, bool status);
    // Rewrites both offline files, as one pair (OfflinePair), from the favourites of the loaded catalogue
    // and asks the texture cache for the pictures of `titleData` (screenshots, then covers) without waiting.
    // Throws std::runtime_error, after asking for the pictures, when the pair was not written.
    static void SaveToDevice(const TitlePtr& titleData);
    // Fills the session with the offline catalogue: the favourite titles of the files whose bundle for this
    // platform is on the device, with their bundle metadata, validated. Throws std::runtime_error, with
    // the catalogue unchanged, when a file cannot be read.
    static void LoadFromDevice();
    // Clears the flag (and any legacy flag) of every catalogue title, each with its files, event and
    // analytics; nothing without a catalogue.
    static void UnfavouriteAllBooks();
    // Moves a flag kept under the title's legacy id to its id; a flag under the id wins.
    static void MigrateLegacyPref(const Backend::TitleData* title);

    static host::Event<TitlePtr>& FavouriteStatusChanged();

    // The files in the app data folder, fixed at first use; empty when there is no app data folder.
    static const std::string& FavoritesPath();
    static const std::string& ContentDataPath();

    // How the offline catalogue asks the bundle cache. None set: no bundle counts as on the device.
    static void SetBundleCheck(BundleCheck check);

    static void Reset();
};

} // namespace Orlind::App
