#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Runs yes while a sound of the node's own label plays (and is not fading out after a stop), else no.
class CheckIfAudioWithLabelIsPlayingAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is Audio with Label playing?", "Audio", false)
    void Perform() override;
    std::string ToString() const override { return "Is audio with label \"" + label + "\" playing?"; }
    BookMetadata::EngineVersion GetMinimumVersion() const override { return {1, 28}; }
};

// Runs yes while narration plays, else no.
class IsNarrationCurrentlyPlayingAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is Narration currently playing?", "Narration", false)
    void Perform() override;
    std::string ToString() const override { return ""; }
    BookMetadata::EngineVersion GetMinimumVersion() const override { return {1, 29}; }
};

// Runs yes when the reader has narration switched on, else no.
class IsNarratorEnabledAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is Narrator Enabled?", "Narration", false)
    void Perform() override;
    std::string ToString() const override { return "Is narrator enabled?"; }
    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 27}; }
};

} // namespace Wendle::Engine
