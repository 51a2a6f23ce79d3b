#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/catalogue/offline/TitleJsonSerializer.hpp"

namespace Orlind::App {

// The two offline catalogue files as one pair: a reader finds both files of one write, or both of the write
// before, never one of each, even when the app is killed while it writes them. Each write gives both files
// the same generation (the hash of both files' items), written after "Items":
//   1. the favourites go to "Favorites.json.next", whole;
//   2. the bundle metadata replaces "FavoritesContentMetaData.json";
//   3. "Favorites.json.next" is renamed over "Favorites.json".
// A kill before step 2 leaves the old pair (and a stray ".next" that is dropped); a kill after it leaves a
// ".next" of the content file's generation, which completes the write. Every read and write first settles
// what a kill left, and a read refuses files of two generations.
class OfflinePair {
public:
    static constexpr const char* PendingSuffix = ".next";

    OfflinePair(std::string favoritesPath, std::string contentDataPath);

    // Throws std::runtime_error naming the file; the files then hold the pair of the last whole write.
    void Write(const std::vector<TitleJsonSerializer::TitlePtr>& favourites,
               const std::vector<TitleJsonSerializer::ContentPtr>& content) const;

    struct Contents {
        std::vector<TitleJsonSerializer::TitlePtr> titles;
        std::map<std::string, TitleJsonSerializer::ContentPtr> content;
    };
    // Throws std::runtime_error when a file cannot be read or the two are not of one write.
    Contents Read() const;

private:
    void Settle() const;
    std::string favoritesPath_;
    std::string contentDataPath_;
};

} // namespace Orlind::App
