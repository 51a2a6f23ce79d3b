/*
 * Formats the engine's compile-time version numbers as text and folds a list of items into the
 * highest minimum version among them.
 */
#include "engine/metadata/Version.hpp"

namespace Wendle::Engine {

std::string Version::GetShortVersionString() {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string Version::GetVersionString() {
    return "Engine " + GetShortVersionString() + " (" + commit + ")";
}

BookMetadata::EngineVersion Version::GetMinimumEngineVersion(const std::vector<const IMinimumVersion*>& items) {
    BookMetadata::EngineVersion result(0, 0);
    // Null entries are skipped, and an empty list leaves 0.0.
    for (auto* item : items)
        if (item)
            result = BookMetadata::EngineVersion::Max(result, item->GetMinimumVersion());
    return result;
}

} // namespace Wendle::Engine
