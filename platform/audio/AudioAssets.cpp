/*
 * Finds audio files by path and keeps what was decoded or parsed from them. LoadClip and LoadMixer
 * look in their cache first; on a miss, Read checks the path, asks the sources in order and then
 * the loaded bundles, and the result is stored under the path. Removing a source leaves the assets
 * already loaded in place; Reset drops them.
 */
#include "audio/AudioAssets.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "bundles/AssetBundle.hpp"
#include "files/TitleAsset.hpp"
#include "store/RuntimeValue.hpp"

namespace host {
namespace {
struct Source {
    std::string name;
    AudioAssets::Reader reader;
};
struct State {
    std::vector<Source> sources;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, std::shared_ptr<AudioMixer>> mixers;
};
State& S() {
    static const RuntimeValue<State> state;
    return state.Value();
}

// Asset paths are relative and stay inside their source.
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    // Whole parts are compared: "a/../b.wav" is refused, while "a..b.wav" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}
} // namespace

void AudioAssets::AddSource(std::string name, Reader reader) {
    // A source added again under its name replaces the earlier one and moves to the end of the
    // search order. This has to run before name is moved from.
    RemoveSource(name);
    S().sources.push_back(Source{std::move(name), std::move(reader)});
}

void AudioAssets::AddFolder(std::string name, std::string folder) {
    AddSource(std::move(name), [folder = std::move(folder)](const std::string& path) -> std::optional<std::string> {
        auto asset = files::ReadTitleAsset(folder, path, MaxFileBytes);
        // Only a missing file lets the search go on to the next source; one that fails for another
        // reason throws and ends it.
        if (asset.status == files::TitleAsset::Status::Missing)
            return std::nullopt;
        if (!asset)
            throw std::runtime_error("The audio asset '" + path + "' " + asset.reason + ".");
        return std::move(asset.content);
    });
}

void AudioAssets::RemoveSource(const std::string& name) {
    std::erase_if(S().sources, [&](const Source& s) { return s.name == name; });
}

std::string AudioAssets::Read(const std::string& path, const char* kind) {
    if (!IsSafePath(path))
        throw std::runtime_error(std::string("The ") + kind + " path '" + path + "' is not a relative asset path.");
    for (const auto& source : S().sources)
        if (auto bytes = source.reader(path)) {
            // A reader passed to AddSource may not limit sizes itself, so the limit is checked
            // here for every source.
            if (bytes->size() > MaxFileBytes)
                throw std::runtime_error("The audio asset '" + path + "' is larger than " +
                                         std::to_string(MaxFileBytes) + " bytes.");
            return std::move(*bytes);
        }
    // A title opened as a bundle carries its clips inside.
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->IsLoaded() && bundle->Contains(path)) {
            auto asset = bundle->LoadAsset(path);
            if (asset->Bytes().size() > MaxFileBytes)
                throw std::runtime_error("The audio asset '" + path + "' is larger than " +
                                         std::to_string(MaxFileBytes) + " bytes.");
            return asset->Bytes();
        }
    throw std::runtime_error(std::string("The ") + kind + " '" + path + "' was not found.");
}

AudioClipPtr AudioAssets::LoadClip(const std::string& path) {
    if (auto it = S().clips.find(path); it != S().clips.end())
        return it->second;
    // A failure in Read or Decode throws before anything is stored, so the next request for the
    // path tries again.
    AudioClipPtr clip = AudioClip::Decode(path, Read(path, "audio clip"));
    S().clips.emplace(path, clip);
    return clip;
}

std::shared_ptr<AudioMixer> AudioAssets::LoadMixer(const std::string& path) {
    if (auto it = S().mixers.find(path); it != S().mixers.end())
        return it->second;
    // Callers asking for one path share this mixer, and it is not const, so a change made through
    // one is seen by the others.
    auto mixer = AudioMixer::Parse(path, Read(path, "mixer file"));
    S().mixers.emplace(path, mixer);
    return mixer;
}

void AudioAssets::Reset() {
    S().sources.clear();
    S().clips.clear();
    S().mixers.clear();
}

} // namespace host
