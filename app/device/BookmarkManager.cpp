/*
 * Holds the bookmarks in memory and moves them to and from one JSON file. Adding, removing and
 * clearing change memory only and reach the file with the next Save. While hasBeenLoaded is false,
 * adding, removing and saving read the file first, so an early change extends the stored list
 * instead of replacing it.
 */
#include "app/device/BookmarkManager.hpp"

#include <algorithm>

#include "app/codecs/StoredJson.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"

namespace Orlind::App::Utility {

using Wendle::Engine::SaveDataContainerCollection;

void BookmarkManager::Load() {
    bookmarks->clear();
    // Set before the read, so a missing or unreadable file also counts as loaded and later calls
    // do not read it again over new entries.
    hasBeenLoaded = true;
    auto text = ReadAppDataFile(path);
    if (!text || host::text::IsBlank(*text))
        return;
    auto doc = ParseStoredJson(*text, path);
    if (!doc)
        return;
    if (!doc->is_array()) {
        host::Log::Warning(std::string("The file '") + path + "' holds no list of bookmarks; it is ignored.");
        return;
    }
    for (size_t i = 0; i < doc->size(); ++i) {
        try {
            bookmarks->push_back(std::make_shared<SaveDataContainerCollection>(SaveDataContainerCollection::FromJson(
                (*doc)[i].dump(-1, ' ', false, host::Json::error_handler_t::replace))));
        } catch (const std::exception& e) {
            host::Log::Warning(std::string("Bookmark ") + std::to_string(i) + " of '" + path +
                               "' is left out: " + e.what());
        }
    }
}

void BookmarkManager::LoadIfNeeded() {
    if (!hasBeenLoaded)
        Load();
}

void BookmarkManager::Save() {
    LoadIfNeeded();
    std::string text = "[";
    // The comma precedes every entry but the first: two entries give "[a,b]", none gives "[]".
    for (size_t i = 0; i < bookmarks->size(); ++i)
        text += (i ? "," : "") + bookmarks[i]->ToJson();
    text += "]";
    WriteAppDataFile(path, text);
}

void BookmarkManager::Add(Bookmark bookData) {
    LoadIfNeeded();
    if (bookData)
        bookmarks->push_back(std::move(bookData));
}

void BookmarkManager::RemoveSpecificEntry(const Bookmark& bookData) {
    LoadIfNeeded();
    // Compares pointers, not contents: an equal state in another object stays, and of a state
    // added twice one entry goes.
    auto it = std::find(bookmarks->begin(), bookmarks->end(), bookData);
    if (it != bookmarks->end())
        bookmarks->erase(it);
}

void BookmarkManager::Clear() {
    // The list is now known to be empty: a later Save() writes it instead of reading the old file back.
    bookmarks->clear();
    hasBeenLoaded = true;
}

void BookmarkManager::Reset() {
    bookmarks->clear();
    hasBeenLoaded = false;
}

} // namespace Orlind::App::Utility
