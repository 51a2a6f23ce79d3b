/*
 * Three condition nodes that each put one yes-or-no question to the audio manager or the book
 * session and hand the answer to Branch. The question is asked anew at each Perform, and no answer
 * is kept.
 */
#include "engine/nodes/audio/AudioTestActions.hpp"

#include "engine/audio/AudioManager.hpp"
#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(CheckIfAudioWithLabelIsPlayingAction, "Wendle.Engine.CheckIfAudioWithLabelIsPlayingAction");
HOST_REGISTER_COMPONENT(IsNarrationCurrentlyPlayingAction, "Wendle.Engine.IsNarrationCurrentlyPlayingAction");
HOST_REGISTER_COMPONENT(IsNarratorEnabledAction, "Wendle.Engine.IsNarratorEnabledAction");

void CheckIfAudioWithLabelIsPlayingAction::Perform() {
    // The optional holds a value whatever the label is, so a blank one is still passed as a label.
    Branch(AudioManager::IsPlaying(std::optional<std::string>(label)));
}

void IsNarrationCurrentlyPlayingAction::Perform() {
    Branch(AudioManager::NarrationIsCurrentlyPlaying());
}

void IsNarratorEnabledAction::Perform() {
    Branch(BookSession::NarrationIsEnabled());
}

} // namespace Wendle::Engine
