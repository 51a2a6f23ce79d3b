#pragma once
#include <memory>
#include <string>

#include "audio/AudioMixer.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// A serialised link to a mixer group: {"mixer": {"asset": "Audio/Book.mixer.json"}, "path": "Master/Music"}.
// Code may also set the group directly.
struct AudioMixerGroupRef {
    AssetRef mixer;
    std::string path;

    static AudioMixerGroupRef To(std::shared_ptr<AudioMixerGroup> group);
    // The group, loading its mixer through AudioAssets the first time; null when it is not set. A missing
    // mixer or group throws std::runtime_error naming it.
    std::shared_ptr<AudioMixerGroup> Get();
    bool IsSet() const { return resolved_ != nullptr || mixer.IsSet(); }
    void Fields(FieldVisitor& v) {
        v.Field("mixer", mixer);
        v.Field("path", path);
        if (v.Reading())
            resolved_.reset();
    }

private:
    std::shared_ptr<AudioMixerGroup> resolved_;
};

// A serialised link to a mixer snapshot: {"mixer": {"asset": "..."}, "name": "Narration"}.
struct AudioMixerSnapshotRef {
    AssetRef mixer;
    std::string name;

    static AudioMixerSnapshotRef To(std::shared_ptr<AudioMixerSnapshot> snapshot);
    std::shared_ptr<AudioMixerSnapshot> Get();
    bool IsSet() const { return resolved_ != nullptr || mixer.IsSet(); }
    void Fields(FieldVisitor& v) {
        v.Field("mixer", mixer);
        v.Field("name", name);
        if (v.Reading())
            resolved_.reset();
    }

private:
    std::shared_ptr<AudioMixerSnapshot> resolved_;
};

} // namespace host
