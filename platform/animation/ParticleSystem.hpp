#pragma once

#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// A particle emitter. Nothing is simulated: it counts as playing from Play for `duration` seconds of the
// frame's animation step, or until stopped when `looping`.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;

    void Fields(FieldVisitor& v) override;

    // Starts it (and, with children, every particle system below it, inactive ones included); one already
    // playing plays on.
    void Play(bool withChildren = true);
    // Stops it, and with children every one below it.
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    // Seconds played since the last start.
    double Time() const { return time_; }

    void Advance(double delta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double time_ = 0;
};

} // namespace host
