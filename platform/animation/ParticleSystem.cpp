/*
 * Keeps an emitter's play clock: Play and Stop switch it here or through the children too, Advance
 * moves it, and OnEnable and OnDisable add it to and take it from AnimationPhase.
 */
#include "animation/ParticleSystem.hpp"

#include <cmath>

#include "animation/AnimationPhase.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(ParticleSystem, "Host.ParticleSystem");

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    if (v.Reading() && !(std::isfinite(duration) && duration >= 0))
        duration = 0;
}

void ParticleSystem::Play(bool withChildren) {
    auto start = [](ParticleSystem& p) {
        if (!p.playing_)
            p.time_ = 0;
        p.playing_ = true;
    };
    if (!withChildren)
        return start(*this);
    for (auto* p : GetObject().GetComponentsInChildren<ParticleSystem>(true))
        start(*p);
}

void ParticleSystem::Stop(bool withChildren) {
    // time_ is left alone, so Time() still tells how long it ran; the next Play resets it.
    if (!withChildren) {
        playing_ = false;
        return;
    }
    for (auto* p : GetObject().GetComponentsInChildren<ParticleSystem>(true))
        p->playing_ = false;
}

void ParticleSystem::Advance(double delta) {
    if (!playing_)
        return;
    time_ += delta;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which still
    // ends a duration of 1 on the tenth step.
    if (!looping && time_ >= duration - 1e-9)
        playing_ = false;
}

void ParticleSystem::OnEnable() {
    AnimationPhase::Add(*this);
}

void ParticleSystem::OnDisable() {
    AnimationPhase::Remove(*this);
}

} // namespace host
