#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/session/SaveDataContainerCollection.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Utility {

// A list of saved book states kept in "Bookmarks.json" in the app data folder: a JSON array of saved states
// in their own JSON form.
class BookmarkManager {
public:
    using Bookmark = std::shared_ptr<Wendle::Engine::SaveDataContainerCollection>;

    static constexpr const char* path = "Bookmarks.json";

    // Reads the file; a missing or blank file gives the empty list, and so does a file that is not a JSON
    // array. An entry that is not a readable saved state is left out (logged).
    static void Load();
    // Writes the list, loading it first when that has not happened. An empty list is written too, so that
    // removed bookmarks stay removed.
    static void Save();
    static void Add(Bookmark bookData);
    // Removes that very saved state when it is in the list.
    static void RemoveSpecificEntry(const Bookmark& bookData);
    // Empties the list in memory; the next Save() writes the empty list.
    static void Clear();
    // Empties the list in memory, and the next use reads the file again.
    static void Reset();

    static const std::vector<Bookmark>& Bookmarks() { return bookmarks; }
    static bool HasBeenLoaded() { return hasBeenLoaded; }

private:
    static void LoadIfNeeded();

    static inline host::RuntimeValue<std::vector<Bookmark>> bookmarks;
    static inline host::RuntimeValue<bool> hasBeenLoaded{false};
};

} // namespace Orlind::App::Utility
