/*
 * Changes the volume or pitch of sounds by their owner. Awake collects the object's play-audio
 * nodes, and Perform draws one value and applies it to the nodes that match the label. The two
 * derived classes supply only the range to draw from and the audio manager call, so the choice of
 * targets is the same for both.
 */
#include "engine/nodes/audio/SetVolumeAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SetVolumeAction, "Wendle.Engine.SetVolumeAction");
HOST_REGISTER_COMPONENT(SetPitchAction, "Wendle.Engine.SetPitchAction");

void AudioFadeAction::Awake() {
    Action::Awake();
    // Gathered once, so play-audio nodes added to the object later are not reached. The references
    // let Perform skip nodes destroyed since then.
    for (auto* node : GetObject().GetComponents<PlayAudioActionBaseBase>())
        playNodes_.emplace_back(node);
}

void AudioFadeAction::Perform() {
    // Drawn before the loop, so all targets of one Perform get the same value.
    const float value = Draw();
    const bool all = host::text::IsBlank(affectedLabel);
    for (auto& ref : playNodes_)
        if (auto* node = ref.Get(); node && (all || node->label == affectedLabel))
            Apply(node, value);
    // Sounds of unlabelled play-audio nodes belong to the object, so the nodes alone would not
    // cover them. With a label such as "rain", only nodes with exactly that label are addressed
    // and the object is left out.
    if (all)
        Apply(&GetObject(), value);
}

std::string AudioFadeAction::Describe(const char* what) const {
    if (host::text::IsBlank(affectedLabel))
        return std::string("Set ") + what + " of audio on this layer";
    return std::string("Set ") + what + " of audio with label \"" + affectedLabel + "\"";
}

void AudioFadeAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("affectedLabel", affectedLabel);
    v.Field("fadeTime", fadeTime);
}

float SetVolumeAction::Draw() const {
    return host::Random::Range(minVolume, maxVolume);
}

void SetVolumeAction::Apply(host::Object* owner, float value) const {
    AudioManager::SetVolume(owner, value, fadeTime, false);
}

void SetVolumeAction::Fields(host::FieldVisitor& v) {
    AudioFadeAction::Fields(v);
    v.Field("minVolume", minVolume);
    v.Field("maxVolume", maxVolume);
}

void SetPitchAction::Awake() {
    // The base call gathers the play-audio nodes; without it Perform would reach only the object
    // itself.
    AudioFadeAction::Awake();
    AudioManager::EnsureExists();
}

float SetPitchAction::Draw() const {
    return host::Random::Range(minPitch, maxPitch);
}

void SetPitchAction::Apply(host::Object* owner, float value) const {
    AudioManager::SetPitch(owner, value, fadeTime, false);
}

void SetPitchAction::Fields(host::FieldVisitor& v) {
    AudioFadeAction::Fields(v);
    v.Field("minPitch", minPitch);
    v.Field("maxPitch", maxPitch);
}

} // namespace Wendle::Engine
