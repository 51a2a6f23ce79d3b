/*
 * Supplies the two kinds of clip entry that the shared play-audio base can play: asset paths and
 * translation terms. The base calls ToAudioClip when a node is performed, and takes the
 * description functions' text for a node with a single clip.
 */
#include "engine/nodes/audio/PlayAudioAction.hpp"

#include <filesystem>

#include "audio/AudioAssets.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PlayAudioAction, "Wendle.Engine.PlayAudioAction");
HOST_REGISTER_COMPONENT(LocalizedPlayAudioAction, "Wendle.Engine.LocalizedPlayAudioAction");

std::string PlayAudioAction::ClipName(const host::AssetRef& clip) {
    // The folder is dropped and the name cut at its first dot, so "sounds/door.open.wav" gives
    // "door". A name that begins with a dot, such as ".wav", stays whole.
    std::string name = std::filesystem::path(clip.path).filename().string();
    if (auto dot = name.find('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

host::AudioClipPtr PlayAudioAction::ToAudioClip(const host::AssetRef& clip) const {
    // A failed load must not escape into the running chain, so it is turned into a null clip.
    try {
        return host::AudioAssets::LoadClip(clip.path);
    } catch (const std::exception& e) {
        // Nothing plays; the player's end detection goes on with onEnd.
        host::Log::Error(GetObject().Name() + ": " + e.what());
        return nullptr;
    }
}

std::string PlayAudioAction::GetAudioClipDescription(const host::AssetRef& clip) const {
    if (!clip.IsSet())
        return "Your AudioClip is not set";
    return "Play AudioClip \"" + ClipName(clip) + "\"";
}

host::AudioClipPtr LocalizedPlayAudioAction::ToAudioClip(const Localization::LocalizedAudioClip& clip) const {
    return clip.GetObject();
}

std::string LocalizedPlayAudioAction::GetAudioClipDescription(const Localization::LocalizedAudioClip& clip) const {
    if (!IsSet(clip))
        return "Your localized AudioClip is not set";
    return "Play localized clip \"" + clip.mTerm + "\"";
}

} // namespace Wendle::Engine
