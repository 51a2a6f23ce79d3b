#pragma once
#include <memory>
#include <vector>

#include "runtime/Runtime.hpp"
#include "tween/Tween.hpp"

namespace host {

// The running tweens of the current runtime, advanced once a frame in its tween phase.
class TweenManager {
public:
    // Adds a tween; it first advances in the next frame.
    static Tween Add(std::shared_ptr<tween::TweenCore> core);
    static size_t RunningCount();

    struct State;
};

} // namespace host
