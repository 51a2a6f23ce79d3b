#pragma once

namespace host {

class Animator;
class PlayableDirector;
class ParticleSystem;

// The frame's animation step: every enabled animator, director and particle system advances by the frame's
// scaled delta, in that order and each kind in the order they were enabled. It runs after the frame tasks,
// so a task sees what the previous frame's step left. At the start of a frame, before input, the animators
// asked something between frames take it up.
struct AnimationPhase {
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    static void Add(PlayableDirector& director);
    static void Remove(PlayableDirector& director);
    static void Add(ParticleSystem& particles);
    static void Remove(ParticleSystem& particles);
    static void AskedBetweenFrames(Animator& animator);
};

} // namespace host
