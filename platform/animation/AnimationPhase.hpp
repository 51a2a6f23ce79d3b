#pragma once

namespace host {

class Animator;
class PlayableDirector;

// The frame's animation step: every enabled animator and director advances by the frame's scaled delta,
// in the order they were enabled.
struct AnimationPhase {
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    static void Add(PlayableDirector& director);
    static void Remove(PlayableDirector& director);
};

} // namespace host
