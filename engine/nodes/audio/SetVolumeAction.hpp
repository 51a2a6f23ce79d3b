#pragma once
#include <string>
#include <vector>

#include "engine/nodes/audio/PlayAudioActionBase.hpp"

namespace Wendle::Engine {

// Fades the volume (or pitch) of the sound of its object's play-audio nodes to a value drawn from a range:
// all of them and the object's own with a blank label, else only the nodes of that label.
class AudioFadeAction : public Action {
public:
    std::string affectedLabel;
    float fadeTime = 0;

    void Perform() override;
    BookMetadata::EngineVersion GetMinimumVersion() const override {
        return BookMetadata::EngineVersion::Max(Action::GetMinimumVersion(), {0, 21});
    }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    virtual float Draw() const = 0;
    virtual void Apply(host::Object* owner, float value) const = 0;
    std::string Describe(const char* what) const;

private:
    std::vector<host::Ref<PlayAudioActionBaseBase>> playNodes_;
};

class SetVolumeAction : public AudioFadeAction {
public:
    WENDLE_NODE_INFO("Set Volume", "Audio", false)

    float minVolume = 1, maxVolume = 1;

    std::string ToString() const override { return Describe("volume"); }
    void Fields(host::FieldVisitor& v) override;

protected:
    float Draw() const override;
    void Apply(host::Object* owner, float value) const override;
};

class SetPitchAction : public AudioFadeAction {
public:
    WENDLE_NODE_INFO("Set Pitch", "Audio", false)

    float minPitch = 1, maxPitch = 1;

    std::string ToString() const override { return Describe("pitch"); }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    float Draw() const override;
    void Apply(host::Object* owner, float value) const override;
};

} // namespace Wendle::Engine
