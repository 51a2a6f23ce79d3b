#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hash/Hash128.hpp"

namespace host {

// What a full check of a bundle file found, kept so that a later open of the same unchanged file reads only
// its zip directory and manifest. The record holds the file's identity (size, modification time, inode and
// device) and a hash of its directory and manifest; when any of them differ, the bundle is checked whole
// again. The records of the current runtime are kept in memory; a version in the bundle cache also keeps its
// record beside it (BundleCache::CheckRecordPath), for later runs. A record file is outside input like the
// bundle: one that cannot be read or does not match only means a full check.
struct BundleCheckRecord {
    struct Stamp {
        uint64_t size = 0;
        int64_t modifiedNs = 0;
        uint64_t inode = 0;
        uint64_t device = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp;
    Hash128 directory;
    // The scenes' names, in the manifest's order of their entries.
    std::vector<std::string> sceneNames;

    // The stamp of the regular file at `path`; nothing when there is none.
    static std::optional<Stamp> StampOf(const std::string& path);
    // The record kept for `path` when it matches the file's stamp and directory hash.
    static std::optional<BundleCheckRecord> Find(const std::string& path, const Stamp& stamp, const Hash128& directory);
    // Keeps the record of a full check of `path`; a cached version's record is also written beside it.
    static void Keep(const std::string& path, const BundleCheckRecord& record);
};

} // namespace host
