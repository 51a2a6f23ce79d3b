#pragma once
#include <algorithm>
#include <cstdint>

#include "bundles/BundleLimits.hpp"
#include "textures/Texture2D.hpp"

namespace Orlind::App::Caching {

// How large each kind of download may grow before it is cut (and nothing of it kept), and how slow a
// transfer may become before it ends.
struct DownloadLimits {
    // Covers, screenshots, flags: what the picture decoder takes at most.
    static constexpr uint64_t PictureBytes = host::ImageLimits{}.maxEncodedBytes;
    // Other files of the content cache.
    static constexpr uint64_t ContentFileBytes = 64ull << 20;
    // A bundle transfer (which has no time-out of its own: it may be large) that brings fewer than
    // LowSpeedBytes in LowSpeedSeconds ends. Content files end at their small-resource time-out.
    static constexpr uint64_t LowSpeedBytes = 1024;
    static constexpr double LowSpeedSeconds = 30;

    // A bundle: the size its record gives, with a margin for a record a little behind its file; a record
    // without a size gets the bundle limit of the platform.
    static uint64_t BundleBytes(int64_t recordSizeBytes) {
        const uint64_t ceiling = host::BundleLimits{}.maxArchiveBytes;
        if (recordSizeBytes <= 0)
            return ceiling;
        uint64_t size = static_cast<uint64_t>(recordSizeBytes);
        return std::min(ceiling, size + std::max<uint64_t>(size / 4, 1u << 20));
    }
};

} // namespace Orlind::App::Caching
