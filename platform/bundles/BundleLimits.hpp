#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// What a bundle may declare before anything of it is extracted. Sizes are the uncompressed sizes that the
// archive declares; an entry that inflates beyond its declared size is refused as it is read.
struct BundleLimits {
    size_t maxEntries = 65536;
    uint64_t maxEntryBytes = 256ull << 20;
    uint64_t maxTotalBytes = 2ull << 30;
    // The download of a bundle file (its compressed size).
    uint64_t maxArchiveBytes = 2ull << 30;
};

} // namespace host
