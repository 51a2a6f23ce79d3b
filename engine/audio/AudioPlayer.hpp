#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/AudioClip.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/AudioSource.hpp"
#include "engine/graph/Action.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

// One pooled player of the audio manager: an audio source with linear volume and pitch fades, a clip
// sequence, silencing while music is off, and the node chain to run when its play ends.
class AudioPlayer : public host::Component {
public:
    host::Ref<host::AudioSource> audioSource;
    bool fading = false;
    bool stopping = false;
    float startVolume = 0, targetVolume = 0, fadeTime = 0, fadeTimeLeft = 0;
    float startPitch = 1, targetPitch = 1, pitchFadeTime = 0, pitchFadeTimeLeft = 0;
    bool fadingPitch = false;
    // The end of the current play has been handled (a new player has nothing to handle).
    bool isDone = true;
    bool playAllAudio = false;
    std::vector<host::AudioClipPtr> audioClips;
    int iteration = 0;
    bool isNarration = false;
    host::Ref<Action> onEnd;
    host::Ref<RuntimeNode> sender;
    // The label of the node that asked for the play; none when the owner is no node.
    std::optional<std::string> Label;
    bool internalMuteBool = false;

    // How long silencing and releasing take when music is switched off and on.
    static constexpr float MuteFadeTime = 0.3f;

    bool IsPlaying() const;
    bool IsStopping() const { return stopping; }
    host::AudioClipPtr Clip() const;
    std::shared_ptr<host::AudioMixerGroup> Output() const;
    // Free for a new play: silent, not in a sequence, and the end of its last play has been handled.
    bool IsFree() const;
    // Playing, or between two clips of a sequence.
    bool IsBusy() const { return IsPlaying() || playAllAudio; }

    void Play(host::AudioClipPtr clip, bool repeat, float volume, float pitch, float fadeIn, host::Ref<Action> onEnd,
              RuntimeNode* sender, bool isNarration, std::optional<std::string> label,
              std::shared_ptr<host::AudioMixerGroup> output);
    // Plays the clips one after another; a clip that cannot start is passed over. The end (onEnd, leaving
    // narration) is handled once, after the last clip, and never in the call itself.
    void PlayAllAudio(std::vector<host::AudioClipPtr> clips, float volume, float pitch, float fadeIn,
                      host::Ref<Action> onEnd, RuntimeNode* sender, bool isNarration, std::optional<std::string> label,
                      std::shared_ptr<host::AudioMixerGroup> output);
    // Fades out and stops, ending a sequence too; with skipOnEnd nothing follows.
    void Stop(float fadeOut, bool skipOnEnd);
    void SetVolume(float volume, float fadeTime);
    void SetPitch(float pitch, float fadeTime);
    void GetOutputData(std::span<float> buffer, int channel) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void StartClip(const host::AudioClipPtr& clip, bool repeat, float volume, float pitch, float fadeIn,
                   const host::Ref<Action>& onEnd, RuntimeNode* sender, bool isNarration,
                   const std::optional<std::string>& label, const std::shared_ptr<host::AudioMixerGroup>& output);
    void StartVolumeFade(float target, float seconds, bool stop);
    void EndSequence();
    void HandleEnd();
    host::FrameTask RunSequence(std::vector<host::AudioClipPtr> clips, float volume, float pitch, float fadeIn,
                                host::Ref<Action> onEnd, host::Ref<RuntimeNode> sender, bool isNarration,
                                std::optional<std::string> label, std::shared_ptr<host::AudioMixerGroup> output);

    // The volume the last play or SetVolume asked for; silencing for music fades from it and back to it.
    float requestedVolume_ = 1.0f;
    host::FrameTaskId sequenceTask_;
};

} // namespace Wendle::Engine
