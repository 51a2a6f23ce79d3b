/*
 * Writes and reads the favourites file and the bundle metadata file as one pair, tied together by
 * a shared generation. Write and Read both begin with Settle, which looks for a pending favourites
 * file and either renames it into place or removes it. The generation in the content file decides
 * which, so Write has to replace that file after the pending one is written and before the rename.
 * Calls on the same paths must not overlap.
 */
#include "app/catalogue/offline/OfflinePair.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "hash/Hash128.hpp"
#include "log/Log.hpp"
#include "json/Utf8.hpp"

namespace fs = std::filesystem;

namespace Orlind::App {

OfflinePair::OfflinePair(std::string favoritesPath, std::string contentDataPath)
    : favoritesPath_(std::move(favoritesPath)), contentDataPath_(std::move(contentDataPath)) {}

void OfflinePair::Write(const std::vector<TitleJsonSerializer::TitlePtr>& favourites,
                        const std::vector<TitleJsonSerializer::ContentPtr>& content) const {
    // Has to run before the pending file is overwritten, because a leftover one may be the only
    // favourites half that matches the content file.
    Settle();
    // The hash is taken over texts made without a generation, since it cannot cover itself; the
    // texts are then built again with it.
    const std::string generation =
        host::Hash128::Of(TitleJsonSerializer::ToText(favourites) + "\n" + TitleJsonSerializer::ToText(content))
            .ToString();
    const std::string pending = favoritesPath_ + PendingSuffix;
    TitleJsonSerializer::WriteText(pending, TitleJsonSerializer::ToText(favourites, generation));
    try {
        TitleJsonSerializer::WriteText(contentDataPath_, TitleJsonSerializer::ToText(content, generation));
    } catch (...) {
        // With an error code a failed removal does not throw, so the caller gets the write's own
        // error. A pending file that stays is handled by the next Settle.
        std::error_code ec;
        fs::remove(pending, ec);
        throw;
    }
    if (std::rename(pending.c_str(), favoritesPath_.c_str()) != 0) {
        // The ".next" stays: it is the newer half of the pair, and the next read or write completes it.
        throw std::runtime_error("The offline catalogue file could not be written: cannot replace '" + favoritesPath_ +
                                 "': " + std::strerror(errno));
    }
}

void OfflinePair::Settle() const {
    const std::string pending = favoritesPath_ + PendingSuffix;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link under the pending name counts as
    // present; the read below refuses it and it is removed.
    if (!fs::exists(fs::symlink_status(pending, ec)))
        return;
    std::string pendingGeneration;
    std::string contentGeneration;
    try {
        pendingGeneration = TitleJsonSerializer::ReadTitleFile(pending).generation;
        contentGeneration = TitleJsonSerializer::ReadContentFile(contentDataPath_).generation;
    } catch (const std::exception& e) {
        host::Log::Warning(std::string("An unfinished write of the offline catalogue files is dropped: ") + e.what());
    }
    // A failed read leaves its generation empty. Without the first test, two files that both lack
    // a generation would compare equal and the pending one would be taken as complete.
    if (!pendingGeneration.empty() && pendingGeneration == contentGeneration) {
        if (std::rename(pending.c_str(), favoritesPath_.c_str()) != 0)
            throw std::runtime_error("The offline catalogue file '" + favoritesPath_ +
                                     "' cannot be completed: " + std::strerror(errno) + ".");
        host::Log::Info("The offline catalogue files' last write, cut short, is completed.");
        return;
    }
    fs::remove(pending, ec);
    if (ec)
        throw std::runtime_error("The unfinished offline catalogue file '" + pending +
                                 "' cannot be removed: " + ec.message() + ".");
}

OfflinePair::Contents OfflinePair::Read() const {
    Settle();
    auto titles = TitleJsonSerializer::ReadTitleFile(favoritesPath_);
    auto content = TitleJsonSerializer::ReadContentFile(contentDataPath_);
    // Two empty files both have an empty generation, so they pass as a pair without items.
    if (titles.generation != content.generation)
        throw std::runtime_error("The offline catalogue files '" + favoritesPath_ + "' and '" + contentDataPath_ +
                                 "' are not of one write (generations '" + host::QuoteForMessage(titles.generation) +
                                 "' and '" + host::QuoteForMessage(content.generation) +
                                 "'); the offline catalogue is not read from them until the next favourite change.");
    return {std::move(titles.titles), std::move(content.content)};
}

} // namespace Orlind::App
