/*
 * Resolves the stored links to mixer groups and snapshots: To records the names that find a live
 * object again, and Get looks the object up on first use and keeps it until Fields reads new
 * values.
 */
#include "audio/AudioMixerRefs.hpp"

#include <stdexcept>

#include "audio/AudioAssets.hpp"

namespace host {

AudioMixerGroupRef AudioMixerGroupRef::To(std::shared_ptr<AudioMixerGroup> group) {
    AudioMixerGroupRef ref;
    if (group) {
        ref.mixer.path = group->mixer ? group->mixer->Name() : std::string();
        ref.path = group->path;
    }
    // Moved last, since the names above are read through the same pointer.
    ref.resolved_ = std::move(group);
    return ref;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroupRef::Get() {
    // An object set directly is returned without any lookup, and an unset link gives null rather
    // than an error.
    if (resolved_ || !mixer.IsSet())
        return resolved_;
    auto group = AudioAssets::LoadMixer(mixer.path)->FindGroup(path);
    if (!group)
        throw std::runtime_error("The mixer '" + mixer.path + "' has no group '" + path + "'.");
    // Kept only once the lookup has succeeded, so after an exception the next call tries again.
    resolved_ = std::move(group);
    return resolved_;
}

AudioMixerSnapshotRef AudioMixerSnapshotRef::To(std::shared_ptr<AudioMixerSnapshot> snapshot) {
    AudioMixerSnapshotRef ref;
    if (snapshot) {
        ref.mixer.path = snapshot->mixer ? snapshot->mixer->Name() : std::string();
        ref.name = snapshot->name;
    }
    ref.resolved_ = std::move(snapshot);
    return ref;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixerSnapshotRef::Get() {
    if (resolved_ || !mixer.IsSet())
        return resolved_;
    auto snapshot = AudioAssets::LoadMixer(mixer.path)->FindSnapshot(name);
    if (!snapshot)
        throw std::runtime_error("The mixer '" + mixer.path + "' has no snapshot '" + name + "'.");
    resolved_ = std::move(snapshot);
    return resolved_;
}

} // namespace host
