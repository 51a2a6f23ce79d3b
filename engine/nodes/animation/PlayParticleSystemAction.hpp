/*
 * Defines a node whose Perform starts the referenced particle system and returns at once, without
 * waiting for it to finish.
 */
#pragma once

#include "animation/ParticleSystem.hpp"
#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Starts a particle system and those below it.
class PlayParticleSystemAction : public Action {
public:
    WENDLE_NODE_INFO("Play Particle System", "Particles", false)

    host::Ref<host::ParticleSystem> myParticleSystem;

    void Perform() override { myParticleSystem->Play(); }
    // A fixed 1.13; the base class's version is not consulted.
    BookMetadata::EngineVersion GetMinimumVersion() const override { return {1, 13}; }
    std::string ToString() const override { return "Play particle system"; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
