#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bundles/BundleLimits.hpp"
#include "hash/Hash128.hpp"

namespace host {

// A zip archive opened for reading, checked whole when it opens: every entry path stays inside the archive
// (relative, no "." or ".." segment, no '\', no NUL, no link), no path is given twice, no entry is encrypted
// or compressed with a method this build cannot read, and the declared sizes are within the limits.
// Directory entries are allowed and skipped. Throws BundleError naming `displayName`.
class ZipArchive {
public:
    ZipArchive(const std::string& path, std::string displayName, const BundleLimits& limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The file entries' paths, in archive order.
    const std::vector<std::string>& EntryPaths() const { return paths_; }
    bool Contains(std::string_view path) const;
    // The declared uncompressed size, and the size of the entry's compressed data.
    uint64_t DeclaredSize(std::string_view path) const;
    uint64_t CompressedSize(std::string_view path) const;
    // The entry's bytes, at most `maxBytes` (the entry limit when 0). Throws BundleError when the entry is
    // missing, larger, or damaged (its data does not match its declared size or checksum).
    std::string Read(std::string_view path, uint64_t maxBytes = 0) const;
    // A hash of the file entries' paths, sizes and checksums, in archive order: what a change to any entry
    // changes.
    const Hash128& DirectoryHash() const { return directory_; }

    // True when an entry path of an archive may be extracted as it is.
    static bool IsSafeEntryPath(std::string_view path);

private:
    struct Entry {
        uint64_t index;
        uint64_t size;
        uint64_t compressedSize;
    };
    void* zip_ = nullptr; // zip_t*
    std::string name_;
    BundleLimits limits_;
    std::vector<std::string> paths_;
    Hash128 directory_{};
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace host
