/*
 * A play request takes a free pooled player or makes one, files it under the owner's key and hands
 * it the clip. Volume, pitch and stop calls find players through that key, while label calls
 * search the whole pool. A player stays in its owner's list until the sweep in Update, a reuse or
 * GetOutputData removes it. Narration is also counted: a starting play raises the count, the
 * player's end lowers it through ExitNarrationMode, and the mixer changes snapshot as the count
 * leaves or returns to zero. The two calls must stay paired.
 */
#include "engine/audio/AudioManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "audio/AudioListener.hpp"
#include "audio/AudioSettings.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(AudioManager, "Wendle.Engine.AudioManager");

void AudioManager::Fields(host::FieldVisitor& v) {
    Singleton::Fields(v);
    v.Field("musicGroup", musicGroup);
    v.Field("narrationGroup", narrationGroup);
    v.Field("narrationSnapshot", narrationSnapshot);
    v.Field("normalSnapshot", normalSnapshot);
}

// ---- Lifecycle ----

void AudioManager::Awake() {
    Singleton::Awake();
    if (!host::FindFirstObjectByType<host::AudioListener>())
        GetObject().AddComponent<host::AudioListener>();
    // The pool, the owner lists and the narration count are reset together, since the lists refer
    // to pool players and the count to their plays.
    audioPlayerOwners_.clear();
    audioPlayers.clear();
    numberOfNarrationTracksPlaying = 0;
    ResolveMixer();
}

void AudioManager::ResolveMixer() {
    // Each reference is resolved on its own: a failure is logged with the object and field name,
    // leaves that output null and lets the others go on. A null narration group or snapshot later
    // makes isNarrationModeSetUp false, so snapshots are not switched, but sound can still play.
    auto resolve = [this](auto& ref, auto& out, const char* field) {
        try {
            out = ref.Get();
        } catch (const std::exception& e) {
            host::Log::Error("Audio Manager on '" + GetObject().Name() + "', " + field + ": " + e.what());
            out = nullptr;
        }
    };
    resolve(musicGroup, music_, "musicGroup");
    resolve(narrationGroup, narration_, "narrationGroup");
    resolve(narrationSnapshot, narrationSnapshot_, "narrationSnapshot");
    resolve(normalSnapshot, normalSnapshot_, "normalSnapshot");
    if (music_)
        return;
    // Without a resolved music group, the mixer is taken from the first narration reference that
    // did resolve: group, then narration snapshot, then normal snapshot. If none did, music_ stays
    // null and IsGroupMuted silences nothing.
    host::AudioMixer* mixer = narration_           ? narration_->mixer
                              : narrationSnapshot_ ? narrationSnapshot_->mixer
                              : normalSnapshot_    ? normalSnapshot_->mixer
                                                   : nullptr;
    if (!mixer)
        return;
    auto matches = mixer->FindMatchingGroups("Music");
    if (!matches.empty())
        music_ = matches.front();
}

// The sweep: players that have become free leave their owners' lists; owners without players are forgotten.
void AudioManager::Update() {
    // RemoveFromOwners empties lists but leaves their map entries in place, so the entries are
    // erased in a second step once the pool has been walked.
    for (auto& ref : audioPlayers)
        if (auto* player = ref.Get(); player && player->IsFree())
            RemoveFromOwners(*player);
    std::erase_if(audioPlayerOwners_, [](const auto& entry) { return entry.second.empty(); });
}

// ---- The instance ----

AudioManager& AudioManager::Required() {
    AudioManager* manager = Instance();
    if (!manager)
        throw std::runtime_error("There is no Wendle.Engine.AudioManager in the open title, so no audio can play.");
    return *manager;
}

void AudioManager::EnsureExists() {
    if (!host::Runtime::Exists() || Instance())
        return;
    host::Log::Warning(MissingManagerWarning);
    host::SceneObject& object = host::World::Current().CreateObject(TemporaryManagerName);
    host::DontDestroyOnLoad(object);
    object.AddComponent<AudioManager>();
}

// ---- Owners and the pool ----

AudioManager::OwnerKey AudioManager::KeyOf(const host::Object* owner) {
    // Requests without an owner share the key {0, 0}, and so one list: stopping the null owner
    // stops the players of every such request still listed.
    if (!owner)
        return {0, 0};
    host::Handle h = owner->GetHandle();
    // Including the generation keeps a new object that takes over an old slot from inheriting the
    // old owner's players.
    return {h.slot, h.generation};
}

std::vector<host::Ref<AudioPlayer>>* AudioManager::ListOf(host::Object* owner) {
    auto it = audioPlayerOwners_.find(KeyOf(owner));
    return it == audioPlayerOwners_.end() ? nullptr : &it->second;
}

const std::vector<host::Ref<AudioPlayer>>* AudioManager::PlayersOf(host::Object* owner) const {
    auto it = audioPlayerOwners_.find(KeyOf(owner));
    return it == audioPlayerOwners_.end() ? nullptr : &it->second;
}

// Walks every owner's list, because a player does not know its owner. References that no longer
// resolve are dropped on the way. Emptied entries stay in the map, which keeps list pointers held
// by callers valid.
void AudioManager::RemoveFromOwners(const AudioPlayer& player) {
    for (auto& [key, list] : audioPlayerOwners_)
        std::erase_if(list, [&](const host::Ref<AudioPlayer>& r) { return r.Get() == &player || !r; });
}

AudioPlayer& AudioManager::GetFreePlayer() {
    for (auto& ref : audioPlayers)
        if (auto* player = ref.Get(); player && player->IsFree()) {
            // The sweep may not have run since this player became free. Without this removal the
            // former owner could still stop or fade the new play.
            RemoveFromOwners(*player);
            return *player;
        }
    // The number is the pool size before the new player is added, so the first is "Audio Source
    // [0]" and, with three in the pool, the next is "Audio Source [3]".
    std::string name = "Audio Source [" + std::to_string(audioPlayers.size()) + "]";
    host::SceneObject& object = host::World::Current().CreateObject(name, nullptr, &GetObject());
    object.SetPosition(host::Vector3{});
    AudioPlayer& player = object.AddComponent<AudioPlayer>();
    audioPlayers.emplace_back(&player);
    return player;
}

void AudioManager::Register(host::Object* owner, AudioPlayer& player) {
    audioPlayerOwners_[KeyOf(owner)].emplace_back(&player);
}

// Compares clip pointers, not contents. A player that is fading out still plays, so it counts as a
// match until its source stops.
bool AudioManager::OwnerPlaysClip(host::Object* owner, const host::AudioClipPtr& clip) {
    if (auto* list = ListOf(owner))
        for (auto& ref : *list)
            if (auto* player = ref.Get(); player && player->IsPlaying() && player->Clip() == clip)
                return true;
    return false;
}

namespace {
// A null owner, or one that is not a RuntimeNode, gives no label.
std::optional<std::string> LabelOf(host::Object* owner) {
    if (auto* node = dynamic_cast<RuntimeNode*>(owner))
        return node->label;
    return std::nullopt;
}
bool NarrationWillPlay() {
    return BookSession::NarrationIsEnabled() && BookSession::narrationIsAvailable;
}
} // namespace

void AudioManager::EndOnNextFrame(const host::Ref<Action>& onEnd, RuntimeNode* sender) {
    if (onEnd)
        StartTask(RunEndNextFrame(onEnd, host::Ref<RuntimeNode>(sender)));
}

// The references are taken by value because the coroutine outlives the call that started it. The
// sender is looked up again after the wait rather than held as a raw pointer across frames.
host::FrameTask AudioManager::RunEndNextFrame(host::Ref<Action> onEnd, host::Ref<RuntimeNode> sender) {
    co_await host::NextFrameWait{};
    ActionExtensions::Do(onEnd, sender.Get());
}

// ---- Playing ----

host::Ref<AudioPlayer> AudioManager::Play(host::AudioClipPtr clip, bool repeat, float volume, float pitch,
                                          float fadeInTime, host::Object* owner, RuntimeNode* sender,
                                          host::Ref<Action> onEnd, bool global, bool isNarration,
                                          std::shared_ptr<host::AudioMixerGroup> audioGroup) {
    AudioManager& m = Required();
    // A global play is filed under the manager itself, so later calls reach it by passing global,
    // not by passing the original owner.
    host::Object* key = global ? &m : owner;
    // Narration that will not play, or that the owner already plays, still lets its chain go on.
    if (isNarration && (!NarrationWillPlay() || m.OwnerPlaysClip(key, clip))) {
        m.EndOnNextFrame(onEnd, sender);
        return {};
    }
    AudioPlayer& player = m.GetFreePlayer();
    // The label comes from the original owner even for a global play, so StopByLabelGlobal can
    // still find it.
    std::optional<std::string> label = LabelOf(owner);
    m.Register(key, player);
    if (isNarration) {
        // Raises the count before the clip starts; the player lowers it in HandleEnd. Narration
        // always goes to the narration group, whatever group the caller passed.
        m.EnterNarrationMode();
        audioGroup = m.narration_;
    }
    player.Play(std::move(clip), repeat, volume, pitch, fadeInTime, onEnd, sender, isNarration, std::move(label),
                std::move(audioGroup));
    return host::Ref<AudioPlayer>(&player);
}

host::Ref<AudioPlayer> AudioManager::PlayAll(std::vector<host::AudioClipPtr> clips, float volume, float pitch,
                                             float fadeInTime, host::Object* owner, RuntimeNode* sender,
                                             host::Ref<Action> onEnd, bool global, bool isNarration,
                                             std::shared_ptr<host::AudioMixerGroup> audioGroup) {
    AudioManager& m = Required();
    host::Object* key = global ? &m : owner;
    // Unlike Play, this does not check whether the owner already plays one of the clips, so a
    // repeated request starts a second sequence.
    if (isNarration && !NarrationWillPlay()) {
        m.EndOnNextFrame(onEnd, sender);
        return {};
    }
    AudioPlayer& player = m.GetFreePlayer();
    std::optional<std::string> label = LabelOf(owner);
    m.Register(key, player);
    if (isNarration) {
        // The whole sequence counts as one narration play, however many clips it has, because
        // HandleEnd runs once after the last.
        m.EnterNarrationMode();
        audioGroup = m.narration_;
    }
    player.PlayAllAudio(std::move(clips), volume, pitch, fadeInTime, onEnd, sender, isNarration, std::move(label),
                        std::move(audioGroup));
    return host::Ref<AudioPlayer>(&player);
}

// ---- Changing and stopping ----

namespace {
// Runs `step` on a copy of the list: a stop can end a play whose chain plays or stops more sound.
template <class F> void ForEachPlayer(std::vector<host::Ref<AudioPlayer>> players, F step) {
    for (auto& ref : players)
        if (auto* player = ref.Get())
            step(*player);
}
} // namespace

void AudioManager::SetVolume(host::Object* owner, float volume, float fadeTime, bool global) {
    AudioManager& m = Required();
    if (auto* list = m.ListOf(global ? &m : owner))
        ForEachPlayer(*list, [&](AudioPlayer& p) { p.SetVolume(volume, fadeTime); });
}

void AudioManager::SetPitch(host::Object* owner, float pitch, float fadeTime, bool global) {
    AudioManager& m = Required();
    if (auto* list = m.ListOf(global ? &m : owner))
        ForEachPlayer(*list, [&](AudioPlayer& p) { p.SetPitch(pitch, fadeTime); });
}

void AudioManager::Stop(host::Object* owner, float fadeOutTime, bool global, bool skipOnEnd) {
    AudioManager& m = Required();
    if (auto* list = m.ListOf(global ? &m : owner))
        ForEachPlayer(*list, [&](AudioPlayer& p) { p.Stop(fadeOutTime, skipOnEnd); });
}

void AudioManager::StopByLabelGlobal(const std::string& label, float fadeOutTime, bool skipOnEnd) {
    AudioManager& m = Required();
    // An empty label matches nothing, so players whose node has an empty label are not stopped
    // together by accident.
    if (label.empty())
        return;
    ForEachPlayer(m.audioPlayers, [&](AudioPlayer& p) {
        if (p.Label == label)
            p.Stop(fadeOutTime, skipOnEnd);
    });
}

void AudioManager::StopEverything(float fadeOutTime, bool skipOnEnd) {
    ForEachPlayer(Required().audioPlayers, [&](AudioPlayer& p) { p.Stop(fadeOutTime, skipOnEnd); });
}

void AudioManager::StopNarration(bool skipOnEnd) {
    if (!isNarrationModeSetUp())
        return;
    // Instance() can be used without a null check here because isNarrationModeSetUp has just
    // confirmed that it exists. The busy check leaves finished players alone, since they keep
    // their isNarration flag until reused.
    ForEachPlayer(Instance()->audioPlayers, [&](AudioPlayer& p) {
        if (p.isNarration && p.IsBusy())
            p.Stop(narrationStopFadeTime, skipOnEnd);
    });
}

// ---- Queries ----

bool AudioManager::NarrationIsCurrentlyPlaying() {
    AudioManager* m = Instance();
    return m && m->numberOfNarrationTracksPlaying > 0;
}

bool AudioManager::IsPlaying(const std::optional<std::string>& label) {
    for (auto& ref : Required().audioPlayers)
        if (auto* p = ref.Get(); p && p->Label == label && p->IsBusy() && !p->IsStopping())
            return true;
    return false;
}

bool AudioManager::IsPlaying(host::Object* owner, bool global) {
    AudioManager& m = Required();
    auto* list = m.ListOf(global ? &m : owner);
    // Answers from the list, not from the sources, so it can stay true after the sound has ended
    // until the next sweep, and it is also true during a fade-out.
    return list && !list->empty();
}

void AudioManager::GetOutputData(host::Object* element, std::span<float> buffer, int channel) {
    AudioManager& m = Required();
    auto* list = m.ListOf(element);
    if (!list)
        return;
    // One scratch buffer serves all players in turn. With 1024 samples here and a caller's buffer
    // of 512, the first 512 are added and the rest ignored.
    std::vector<float> samples(host::AudioSettings::DspBufferLength);
    std::vector<host::Ref<AudioPlayer>> players = *list; // the loop removes players from the list
    for (auto& ref : players) {
        AudioPlayer* player = ref.Get();
        if (!player)
            continue;
        if (player->IsPlaying()) {
            player->GetOutputData(samples, channel);
            size_t n = std::min(samples.size(), buffer.size());
            for (size_t i = 0; i < n; ++i)
                buffer[i] += samples[i];
        } else if (player->IsFree()) {
            m.RemoveFromOwners(*player);
        }
    }
}

bool AudioManager::isNarrationModeSetUp() {
    AudioManager* m = Instance();
    return m && m->narration_ && m->narrationSnapshot_ && m->normalSnapshot_;
}

bool AudioManager::IsGroupMuted(const std::shared_ptr<host::AudioMixerGroup>& group) {
    // A player without a group is never silenced by the music switch; only the exact group held in
    // music_ is.
    if (!group)
        return false;
    AudioManager* m = Instance();
    return m && m->music_ == group && !BookSession::MusicEnabled();
}

// ---- Narration mode ----

void AudioManager::EnterNarrationMode() {
    if (!isNarrationModeSetUp())
        return;
    // Only the first of overlapping narrations switches the snapshot. Two overlapping plays take
    // the count 0, 1, 2 and back 1, 0: one transition in at the first start, one out at the last
    // end.
    if (numberOfNarrationTracksPlaying == 0)
        narrationSnapshot_->TransitionTo(transitionToNarrationTime);
    ++numberOfNarrationTracksPlaying;
}

void AudioManager::LeaveNarrationMode() {
    if (!isNarrationModeSetUp())
        return;
    // The guard keeps the count from going negative, which would make the next narration start at
    // a value other than zero and miss its transition.
    if (numberOfNarrationTracksPlaying > 0)
        --numberOfNarrationTracksPlaying;
    if (numberOfNarrationTracksPlaying == 0)
        normalSnapshot_->TransitionTo(transitionAwayFromNarrationTime);
}

void AudioManager::ExitNarrationMode() {
    // Does nothing when the manager is already gone, as a player may end during teardown.
    if (AudioManager* m = Instance())
        m->LeaveNarrationMode();
}

} // namespace Wendle::Engine
