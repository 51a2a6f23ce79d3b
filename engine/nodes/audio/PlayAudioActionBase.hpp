/*
 * Turns a list of clips and some play settings into calls on the audio manager. Perform settles
 * who owns the sound, refuses a one-shot that is still playing, and then either hands over the
 * whole list or picks one entry through ChooseIndex. Derived classes say what an entry is by
 * turning it into a clip, describing it and telling whether it is set. The players that come back
 * are remembered, and that record is what the one-shot test reads.
 */
#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioMixerRefs.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/graph/Action.hpp"
#include "log/Log.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Random.hpp"

namespace Wendle::Engine {

// The base by which other nodes find the play-audio nodes of an object.
class PlayAudioActionBaseBase : public Action {};

enum class PlayAudioPlayMode { Playlist = 0, Random = 1 };

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::PlayAudioPlayMode, {Wendle::Engine::PlayAudioPlayMode::Playlist, "Playlist"},
                {Wendle::Engine::PlayAudioPlayMode::Random, "Random"});

namespace Wendle::Engine {

// A node that plays one clip of its list (the next of a playlist, or a random one other than the last) or,
// with playAll, all of them one after another, as music, effect or narration, through the audio manager.
// Its sound belongs to the node when it has a label, else to its object, and to the manager when global.
template <class T> class PlayAudioActionBase : public PlayAudioActionBaseBase {
public:
    using PlayMode = PlayAudioPlayMode;

    std::vector<T> clips;
    host::Ref<Action> onEnd;
    PlayMode playMode = PlayMode::Playlist;
    bool loop = false;
    bool oneShot = false;
    // One value is drawn between each pair at every play; equal ends give a fixed value.
    float minVolume = 1, maxVolume = 1;
    float minPitch = 1, maxPitch = 1;
    float fadeInTime = 0;
    bool global = false;
    bool isNarration = false;
    host::AudioMixerGroupRef audioGroup;
    bool playAll = false;

    // Run time.
    std::vector<T> validClipsForRandomPlay;
    // The index of the last chosen entry, -1 before the first choice. Both play modes share it, so
    // a changed mode goes on from the other's last choice.
    int lastIndex = -1;
    // Set by the playAll path only; single plays leave it as it is.
    host::Ref<AudioPlayer> lastAudioPlayer;

    static constexpr const char* NullClipWarning =
        "The audio clip is null, it will continue to on end but will behave like it is playing an empty sound file "
        "of zero length";

    virtual host::AudioClipPtr ToAudioClip(const T& clip) const = 0;
    virtual std::string GetAudioClipDescription(const T& clip) const = 0;
    // Whether an entry names a clip at all.
    virtual bool IsSet(const T& clip) const = 0;

    // Whether a play this node asked for still plays: its own players, not every sound of its owner.
    bool OwnSoundIsPlaying() {
        // Finished players are dropped before the test. A player whose sender is now a different
        // node has been taken over for another sound and no longer counts as this node's.
        std::erase_if(ownPlayers_, [this](const host::Ref<AudioPlayer>& ref) {
            AudioPlayer* player = ref.Get();
            return !player || !player->IsBusy() || player->sender.Get() != this;
        });
        return !ownPlayers_.empty();
    }

    void Perform() override {
        if (clips.empty())
            return;
        // The volume and pitch nodes address sound by this same owner: the node itself for a
        // labelled one, the object for the rest.
        host::Object* owner = HasLabel() ? static_cast<host::Object*>(this) : &GetObject();
        // A refused one-shot ends here without running onEnd, and the playlist does not advance.
        if (oneShot && OwnSoundIsPlaying())
            return;
        auto group = Group();
        // A single clip takes the ordinary path below even with playAll set. Only that path passes
        // loop on.
        if (playAll && clips.size() >= 2) {
            lastAudioPlayer = {};
            // Drawn once, so the whole sequence shares one volume and one pitch.
            const float volume = host::Random::Range(minVolume, maxVolume);
            const float pitch = host::Random::Range(minPitch, maxPitch);
            std::vector<host::AudioClipPtr> sequence;
            sequence.reserve(clips.size());
            // An unset entry becomes a null clip rather than being skipped, so the sequence keeps
            // its length and order.
            for (const T& clip : clips)
                sequence.push_back(IsSet(clip) ? ToAudioClip(clip) : nullptr);
            lastAudioPlayer = AudioManager::PlayAll(std::move(sequence), volume, pitch, fadeInTime, owner, this, onEnd,
                                                    global, isNarration, group);
            Remember(lastAudioPlayer);
            return;
        }
        const size_t index = ChooseIndex();
        const float volume = host::Random::Range(minVolume, maxVolume);
        const float pitch = host::Random::Range(minPitch, maxPitch);
        const T& entry = clips[index];
        // The index has already moved on, so an unset playlist entry is passed over at the next
        // Perform. onEnd runs at once to keep the chain from stopping here.
        if (!IsSet(entry)) {
            host::Log::Warning(NullClipWarning);
            ActionExtensions::Do(onEnd, this);
            return;
        }
        // A set entry whose clip failed to load arrives as null and is still handed to the manager
        // together with onEnd.
        Remember(AudioManager::Play(ToAudioClip(entry), loop, volume, pitch, fadeInTime, owner, this, onEnd, global,
                                    isNarration, group));
    }

    std::string ToString() const override {
        // Tested before playAll, in step with Perform, which treats a single clip as an ordinary
        // play.
        if (clips.size() == 1)
            return GetAudioClipDescription(clips[0]);
        if (playAll)
            return "Play all audio clips from the playlist,\n all clips will behave the same";
        switch (playMode) {
        case PlayMode::Random:
            return "Play a random audio clip";
        case PlayMode::Playlist:
            return "Play next audio clip from playlist";
        }
        return "Unknown behaviour";
    }

    BookMetadata::EngineVersion GetMinimumVersion() const override {
        auto base = Action::GetMinimumVersion();
        // One-shot raises the required version to at least 0.19; a node that already needs more
        // keeps its own.
        return oneShot ? BookMetadata::EngineVersion::Max(base, {0, 19}) : base;
    }

    void Fields(host::FieldVisitor& v) override {
        Action::Fields(v);
        v.Field("clips", clips);
        v.Field("onEnd", onEnd);
        v.Field("playMode", playMode);
        v.Field("loop", loop);
        v.Field("oneShot", oneShot);
        v.Field("minVolume", minVolume);
        v.Field("maxVolume", maxVolume);
        v.Field("minPitch", minPitch);
        v.Field("maxPitch", maxPitch);
        v.Field("fadeInTime", fadeInTime);
        v.Field("global", global);
        v.Field("isNarration", isNarration);
        v.Field("audioGroup", audioGroup);
        v.Field("playAll", playAll);
    }

private:
    // Picks the entry to play and records it in lastIndex. The caller must make sure that clips is
    // not empty, since the playlist branch divides by the count.
    size_t ChooseIndex() {
        const int count = static_cast<int>(clips.size());
        if (playMode == PlayMode::Random) {
            // With one clip that was also the last played, the candidate list below would be
            // empty.
            if (count == 1)
                return 0;
            validClipsForRandomPlay.clear();
            // Three clips with lastIndex 1 leave entries 0 and 2 to draw from; at the start, -1
            // excludes nothing.
            for (int i = 0; i < count; ++i)
                if (i != lastIndex)
                    validClipsForRandomPlay.push_back(clips[size_t(i)]);
            const T chosen =
                validClipsForRandomPlay[size_t(host::Random::Range(0, int(validClipsForRandomPlay.size())))];
            // The candidates carry no index, so the place is found by comparing values. A clip
            // listed twice is recorded under its first place.
            lastIndex = static_cast<int>(std::find(clips.begin(), clips.end(), chosen) - clips.begin());
            return size_t(lastIndex);
        }
        if (playMode == PlayMode::Playlist) {
            // Three clips play as 0, 1, 2, 0. The remainder also brings the index back into range
            // when the list has become shorter: after index 4, a list of one gives 5 % 1 = 0.
            lastIndex = (lastIndex + 1) % count;
            return size_t(lastIndex);
        }
        throw std::runtime_error("Unsupported playmode.");
    }

    std::shared_ptr<host::AudioMixerGroup> Group() {
        // A group that cannot be resolved is logged and the sound is played with a null group, so
        // a mixer problem does not stop the chain.
        try {
            return audioGroup.Get();
        } catch (const std::exception& e) {
            host::Log::Error(GetObject().Name() + ", audioGroup: " + e.what());
            return nullptr;
        }
    }

    void Remember(const host::Ref<AudioPlayer>& player) {
        if (player)
            ownPlayers_.push_back(player);
    }

    std::vector<host::Ref<AudioPlayer>> ownPlayers_;
};

} // namespace Wendle::Engine
