#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/AudioClip.hpp"
#include "audio/AudioMixer.hpp"

namespace host {

// The one place audio clips and mixer files are loaded from: an ordered list of sources (the app's resources,
// the open title's folder), searched in the order they were added, then the loaded bundles. A loaded asset
// is kept by its path, so every request for one path gets the same clip or mixer.
class AudioAssets {
public:
    static constexpr uintmax_t MaxFileBytes = 64ull * 1024 * 1024;

    // Reads an asset's bytes by its path; nothing when the source does not have it.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    static void AddSource(std::string name, Reader reader);
    // A title's folder as a source, read by the rule for every file a title names (files/TitleAsset.hpp):
    // nothing through a link or outside the folder, nothing above MaxFileBytes.
    static void AddFolder(std::string name, std::string folder);
    static void RemoveSource(const std::string& name);

    // Throw std::runtime_error (AudioDecodeError for a bad clip) naming the path when it cannot be loaded.
    static AudioClipPtr LoadClip(const std::string& path);
    static std::shared_ptr<AudioMixer> LoadMixer(const std::string& path);

    // Forgets every source and loaded asset (another title in the same runtime; a new runtime starts without any).
    static void Reset();

private:
    static std::string Read(const std::string& path, const char* kind);
};

} // namespace host
