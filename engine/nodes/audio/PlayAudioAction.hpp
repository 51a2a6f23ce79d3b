#pragma once
#include "engine/localization/LocalizedObject.hpp"
#include "engine/nodes/audio/PlayAudioActionBase.hpp"

namespace Wendle::Engine {

// Plays clips of the title (assets by path).
class PlayAudioAction : public PlayAudioActionBase<host::AssetRef> {
public:
    WENDLE_NODE_INFO("Play Audio", "Audio", false)

    // The clip's name: its asset's file name without the extension.
    static std::string ClipName(const host::AssetRef& clip);

    host::AudioClipPtr ToAudioClip(const host::AssetRef& clip) const override;
    std::string GetAudioClipDescription(const host::AssetRef& clip) const override;
    bool IsSet(const host::AssetRef& clip) const override { return clip.IsSet(); }
};

// Plays clips named by translation terms, resolved for the current language at each play.
class LocalizedPlayAudioAction : public PlayAudioActionBase<Localization::LocalizedAudioClip> {
public:
    WENDLE_NODE_INFO("Play Audio (Localized)", "Audio", false)

    host::AudioClipPtr ToAudioClip(const Localization::LocalizedAudioClip& clip) const override;
    std::string GetAudioClipDescription(const Localization::LocalizedAudioClip& clip) const override;
    bool IsSet(const Localization::LocalizedAudioClip& clip) const override {
        return !clip.mTerm.empty() && clip.mTerm != "-";
    }
};

} // namespace Wendle::Engine
