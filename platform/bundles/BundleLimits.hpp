#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// What a bundle may declare before anything of it is extracted. Sizes are the uncompressed sizes that the
// archive declares; an entry that inflates beyond its declared size is refused as it is read.
struct BundleLimits {
    // What a title needs, uncompressed: the pictures, sounds and scenes of a long title come to a few hundred
    // MiB.
    static constexpr uint64_t TitleBytes = 1ull << 30;

    size_t maxEntries = 65536;
    uint64_t maxEntryBytes = 256ull << 20;
    uint64_t maxTotalBytes = TitleBytes;
    // Every scene is read whenever the bundle opens, so a scene may not inflate beyond this many times its
    // compressed size: scene files of real titles deflate by 10 to 75 times, white space or one repeated
    // byte by about 1000 times. A scene up to sceneRatioFreeBytes may inflate freely.
    uint64_t maxSceneRatio = 100;
    uint64_t sceneRatioFreeBytes = 1ull << 20;
    // The download of a bundle file (its compressed size).
    uint64_t maxArchiveBytes = 2ull << 30;
};

} // namespace host
