#pragma once
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioClip.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/AudioMixerRefs.hpp"
#include "engine/audio/AudioPlayer.hpp"
#include "engine/graph/Action.hpp"
#include "engine/util/Singleton.hpp"

namespace Wendle::Engine {

// The book's one audio service. Hands pooled players to play requests, remembers which players belong to
// which owner (any engine object, by identity), fades, stops and measures them by owner or label, runs the
// requesting node's chain when a play ends, switches the mixer to the narration snapshot while narration
// plays, and skips narration that the reader switched off or the title does not have.
class AudioManager : public Vask::Util::Singleton<AudioManager> {
public:
    // Set by the author; musicGroup is otherwise the first group of the narration mixer that matches "Music".
    host::AudioMixerGroupRef musicGroup;
    host::AudioMixerGroupRef narrationGroup;
    host::AudioMixerSnapshotRef narrationSnapshot;
    host::AudioMixerSnapshotRef normalSnapshot;

    // The pool, in creation order; it never shrinks.
    std::vector<host::Ref<AudioPlayer>> audioPlayers;
    int numberOfNarrationTracksPlaying = 0;
    static constexpr float transitionToNarrationTime = 0.3f;
    static constexpr float transitionAwayFromNarrationTime = 3.0f;
    static constexpr float narrationStopFadeTime = 1.0f;

    static constexpr const char* TemporaryManagerName = "Temporary Audio Manager";
    static constexpr const char* MissingManagerWarning =
        "The application is trying to play audio wihtout an Wendle.Engine.AudioManager present. Having the main "
        "scene open when playing a title prevents this warning.";

    static bool NarrationIsCurrentlyPlaying();
    // Makes a temporary manager, kept across scene loads, when the runtime runs and there is none.
    static void EnsureExists();

    // The operations below need a manager and throw std::runtime_error without one. `owner` is replaced by
    // the manager when `global`.
    // The player it plays on; empty when nothing plays (narration skipped or already playing).
    static host::Ref<AudioPlayer> Play(host::AudioClipPtr clip, bool repeat, float volume, float pitch,
                                       float fadeInTime, host::Object* owner, RuntimeNode* sender,
                                       host::Ref<Action> onEnd, bool global, bool isNarration,
                                       std::shared_ptr<host::AudioMixerGroup> audioGroup);
    // Plays the clips one after another on one player, which it returns (empty when skipped).
    static host::Ref<AudioPlayer> PlayAll(std::vector<host::AudioClipPtr> clips, float volume, float pitch,
                                          float fadeInTime, host::Object* owner, RuntimeNode* sender,
                                          host::Ref<Action> onEnd, bool global, bool isNarration,
                                          std::shared_ptr<host::AudioMixerGroup> audioGroup);
    static void SetVolume(host::Object* owner, float volume, float fadeTime, bool global);
    static void SetPitch(host::Object* owner, float pitch, float fadeTime, bool global);
    static void Stop(host::Object* owner, float fadeOutTime, bool global, bool skipOnEnd);
    static void StopByLabelGlobal(const std::string& label, float fadeOutTime, bool skipOnEnd);
    static void StopEverything(float fadeOutTime, bool skipOnEnd);
    // Only while narration mode is set up: fades every narration play out over one second.
    static void StopNarration(bool skipOnEnd);
    // A player with exactly this label (none matches players without one) plays and is not stopping.
    static bool IsPlaying(const std::optional<std::string>& label);
    static bool IsPlaying(host::Object* owner, bool global);
    static void ExitNarrationMode();
    // Adds the output of the element's playing players, AudioSettings::DspBufferLength samples each, into
    // `buffer` (over the shorter length). The caller clears the buffer first.
    static void GetOutputData(host::Object* element, std::span<float> buffer, int channel);
    static bool isNarrationModeSetUp();
    static bool IsGroupMuted(const std::shared_ptr<host::AudioMixerGroup>& group);

    // The players that belong to an owner now; null when it has no list.
    const std::vector<host::Ref<AudioPlayer>>* PlayersOf(host::Object* owner) const;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    using OwnerKey = std::pair<uint32_t, uint32_t>;
    static OwnerKey KeyOf(const host::Object* owner);
    static AudioManager& Required();

    AudioPlayer& GetFreePlayer();
    void RemoveFromOwners(const AudioPlayer& player);
    void Register(host::Object* owner, AudioPlayer& player);
    std::vector<host::Ref<AudioPlayer>>* ListOf(host::Object* owner);
    bool OwnerPlaysClip(host::Object* owner, const host::AudioClipPtr& clip);
    void EnterNarrationMode();
    void LeaveNarrationMode();
    // Runs a chain of a play that will not happen on the next frame, so a chain that loops through it
    // cannot recurse.
    void EndOnNextFrame(const host::Ref<Action>& onEnd, RuntimeNode* sender);
    host::FrameTask RunEndNextFrame(host::Ref<Action> onEnd, host::Ref<RuntimeNode> sender);
    void ResolveMixer();

    std::map<OwnerKey, std::vector<host::Ref<AudioPlayer>>> audioPlayerOwners_;
    std::shared_ptr<host::AudioMixerGroup> music_;
    std::shared_ptr<host::AudioMixerGroup> narration_;
    std::shared_ptr<host::AudioMixerSnapshot> narrationSnapshot_;
    std::shared_ptr<host::AudioMixerSnapshot> normalSnapshot_;
};

} // namespace Wendle::Engine
