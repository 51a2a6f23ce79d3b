/*
 * Plays one clip or a sequence on a single audio source and runs the requester's chain once the
 * play is over. Play and PlayAllAudio both go through StartClip; a sequence does so from a
 * coroutine that waits for each clip. Update applies mute changes, fades and stops, and detects
 * the end of a single clip, while the coroutine detects the end of a sequence. Both lead to
 * HandleEnd, and playAllAudio decides which of them is in charge.
 */
#include "engine/audio/AudioPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(AudioPlayer, "Wendle.Engine.AudioPlayer");

namespace {
float Lerp(float from, float to, float t) {
    return from + t * (to - from);
}
} // namespace

void AudioPlayer::Awake() {
    host::AudioSource* source = GetComponent<host::AudioSource>();
    if (!source) {
        source = &GetObject().AddComponent<host::AudioSource>();
        source->Stop();
    }
    source->playOnAwake = false;
    audioSource = source;
}

bool AudioPlayer::IsPlaying() const {
    auto* source = audioSource.Get();
    return source && source->IsPlaying();
}

host::AudioClipPtr AudioPlayer::Clip() const {
    auto* source = audioSource.Get();
    return source ? source->Clip() : nullptr;
}

std::shared_ptr<host::AudioMixerGroup> AudioPlayer::Output() const {
    auto* source = audioSource.Get();
    return source ? source->OutputGroup() : nullptr;
}

bool AudioPlayer::IsFree() const {
    // All three are needed: playAllAudio covers the gap between two clips of a sequence, and
    // isDone covers the time between a clip falling silent and HandleEnd. Reusing the player
    // earlier would lose its chain and its narration count.
    return !IsPlaying() && !playAllAudio && isDone;
}

void AudioPlayer::Play(host::AudioClipPtr clip, bool repeat, float volume, float pitch, float fadeIn,
                       host::Ref<Action> onEnd_, RuntimeNode* sender_, bool isNarration_,
                       std::optional<std::string> label, std::shared_ptr<host::AudioMixerGroup> output) {
    // A sequence still running would otherwise start its next clip over this one.
    EndSequence();
    StartClip(clip, repeat, volume, pitch, fadeIn, onEnd_, sender_, isNarration_, label, output);
}

void AudioPlayer::StartClip(const host::AudioClipPtr& clip, bool repeat, float volume, float pitch, float fadeIn,
                            const host::Ref<Action>& onEnd_, RuntimeNode* sender_, bool isNarration_,
                            const std::optional<std::string>& label,
                            const std::shared_ptr<host::AudioMixerGroup>& output) {
    onEnd = onEnd_;
    sender = sender_;
    isNarration = isNarration_;
    Label = label;
    isDone = false;
    host::AudioSource& source = *audioSource;
    source.playOnAwake = false;
    source.SetLoop(repeat);
    source.SetClip(clip);
    // StartVolumeFade begins at the source's current volume, so zeroing it first makes a fade-in
    // rise from silence instead of from the previous play's level.
    source.SetVolume(0);
    source.SetPitch(pitch);
    source.SetOutputGroup(output);
    fadingPitch = false;
    // A player reused while its new group is silenced starts silenced, and keeps the volume asked for.
    requestedVolume_ = volume;
    // Recording the mute state now keeps the first Update from seeing a change and replacing the
    // fade-in with a mute fade.
    internalMuteBool = AudioManager::IsGroupMuted(output);
    StartVolumeFade(internalMuteBool ? 0.0f : volume, fadeIn, false);
    if (!(fadeIn > 0)) {
        // Without a fade-in the clip is at its volume from its first frame.
        source.SetVolume(targetVolume);
        fading = false;
    }
    source.Play();
}

void AudioPlayer::PlayAllAudio(std::vector<host::AudioClipPtr> clips, float volume, float pitch, float fadeIn,
                               host::Ref<Action> onEnd_, RuntimeNode* sender_, bool isNarration_,
                               std::optional<std::string> label, std::shared_ptr<host::AudioMixerGroup> output) {
    EndSequence();
    // Set here as well as in StartClip, so that an empty clip list or a refused task still ends
    // with the right chain and narration state.
    onEnd = onEnd_;
    sender = sender_;
    isNarration = isNarration_;
    Label = label;
    isDone = false;
    iteration = 0;
    playAllAudio = true;
    audioClips = clips;
    sequenceTask_ =
        StartTask(RunSequence(std::move(clips), volume, pitch, fadeIn, onEnd_, host::Ref<RuntimeNode>(sender_),
                              isNarration_, std::move(label), std::move(output)));
    if (!sequenceTask_) {
        // Refused (the player's object is inactive): the end is found like that of a single clip.
        playAllAudio = false;
        audioClips.clear();
    }
}

host::FrameTask AudioPlayer::RunSequence(std::vector<host::AudioClipPtr> clips, float volume, float pitch, float fadeIn,
                                         host::Ref<Action> onEnd_, host::Ref<RuntimeNode> sender_, bool isNarration_,
                                         std::optional<std::string> label,
                                         std::shared_ptr<host::AudioMixerGroup> output) {
    bool waited = false;
    for (size_t i = 0; i < clips.size(); ++i) {
        iteration = static_cast<int>(i);
        // Calls StartClip rather than Play, because Play would stop the very task this loop runs
        // in. The fade-in applies to each clip anew, and a clip that does not start is passed over
        // at once.
        StartClip(clips[i], false, volume, pitch, fadeIn, onEnd_, sender_.Get(), isNarration_, label, output);
        while (IsPlaying()) {
            waited = true;
            co_await host::NextFrameWait{};
        }
    }
    // A sequence that played nothing still ends on a later frame, never inside the call that started it.
    if (!waited)
        co_await host::NextFrameWait{};
    // Cleared before HandleEnd because the chain may request a new sound and be given this same
    // player; EndSequence would then stop the task that is still executing.
    sequenceTask_ = {};
    playAllAudio = false;
    iteration = 0;
    audioClips.clear();
    if (!isDone)
        HandleEnd();
}

void AudioPlayer::EndSequence() {
    if (sequenceTask_) {
        StopTask(sequenceTask_);
        sequenceTask_ = {};
    }
    playAllAudio = false;
    iteration = 0;
    audioClips.clear();
}

void AudioPlayer::Stop(float fadeOut, bool skipOnEnd) {
    EndSequence();
    // Dropping the chain does not skip the end itself: HandleEnd still runs and leaves narration
    // mode.
    if (skipOnEnd)
        onEnd.Reset();
    StartVolumeFade(0.0f, fadeOut, true);
}

void AudioPlayer::SetVolume(float volume, float fadeTime_) {
    requestedVolume_ = volume;
    // While muted, the new volume is just remembered and applied on unmuting. The new fade
    // replaces any in progress, including that of a stop.
    StartVolumeFade(internalMuteBool ? 0.0f : volume, fadeTime_, false);
}

void AudioPlayer::SetPitch(float pitch, float fadeTime_) {
    startPitch = audioSource ? audioSource->Pitch() : 1.0f;
    targetPitch = pitch;
    pitchFadeTime = fadeTime_;
    pitchFadeTimeLeft = fadeTime_;
    fadingPitch = true;
}

void AudioPlayer::StartVolumeFade(float target, float seconds, bool stop) {
    startVolume = audioSource ? audioSource->Volume() : 0.0f;
    targetVolume = target;
    fadeTime = seconds;
    fadeTimeLeft = seconds;
    fading = true;
    stopping = stop;
}

void AudioPlayer::GetOutputData(std::span<float> buffer, int channel) const {
    if (auto* source = audioSource.Get())
        source->GetOutputData(buffer, channel);
    else
        std::fill(buffer.begin(), buffer.end(), 0.0f);
}

// The order matters: a stop completed by the volume fade is noticed by the end check in the same
// call, so the chain does not wait another frame.
void AudioPlayer::Update() {
    host::AudioSource* source = audioSource.Get();
    if (!source)
        return;
    float dt = static_cast<float>(host::Clock::DeltaTime());

    // 1. Music silencing follows the reader's setting; a stop in progress goes on to silence anyway.
    bool muted = AudioManager::IsGroupMuted(source->OutputGroup());
    if (muted != internalMuteBool) {
        internalMuteBool = muted;
        if (!stopping)
            StartVolumeFade(muted ? 0.0f : requestedVolume_, MuteFadeTime, false);
    }

    // 2. Volume fade.
    if (fading) {
        if (fadeTimeLeft > 0) {
            // A fade from 0.8 to 0 over 1 second with frames of 0.5 seconds sets 0.8 (t = 0), then
            // 0.4 (t = 0.5); the third update finds no time left and sets exactly 0. A fade time
            // of zero goes straight to the target on the next update.
            float t = fadeTime > 0 ? std::clamp(1.0f - fadeTimeLeft / fadeTime, 0.0f, 1.0f) : 1.0f;
            source->SetVolume(Lerp(startVolume, targetVolume, t));
            fadeTimeLeft -= dt;
        } else {
            source->SetVolume(targetVolume);
            fading = false;
            if (stopping) {
                stopping = false;
                source->Stop();
            }
        }
    }

    // 3. Pitch fade.
    if (fadingPitch) {
        if (pitchFadeTimeLeft > 0) {
            float t = pitchFadeTime > 0 ? std::clamp(1.0f - pitchFadeTimeLeft / pitchFadeTime, 0.0f, 1.0f) : 1.0f;
            source->SetPitch(Lerp(startPitch, targetPitch, t));
            pitchFadeTimeLeft -= dt;
        } else {
            source->SetPitch(targetPitch);
            fadingPitch = false;
        }
    }

    // 4. The end of a single clip; a sequence handles its own end when its last clip is over.
    if (!playAllAudio && !isDone && !source->IsPlaying())
        HandleEnd();
}

void AudioPlayer::HandleEnd() {
    // Marked done before the chain runs, so the chain can be given this player again.
    isDone = true;
    if (isNarration)
        AudioManager::ExitNarrationMode();
    if (onEnd) {
        // The chain is moved to a local and cleared first: if it restarts this player, a later
        // reset would erase the new play's onEnd.
        host::Ref<Action> next = onEnd;
        onEnd.Reset();
        ActionExtensions::Do(next, sender.Get());
    }
}

} // namespace Wendle::Engine
