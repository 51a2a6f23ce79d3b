/*
 * Keeps a runtime's running tweens in one list and steps them from a hook on its tween phase. A
 * tween added is stamped with the current frame and stored; stepping works through the list and
 * then drops tweens that have finished or lost their target.
 */
#include "tween/TweenManager.hpp"

#include <algorithm>

#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace host {

struct TweenManager::State {
    std::vector<std::shared_ptr<tween::TweenCore>> running;
    EventToken hook;

    static void Install(Runtime& runtime, const std::shared_ptr<State>& state) {
        state->hook = runtime.AddHook(FramePhase::Tweens, [state] { state->StepAll(); });
    }

    void StepAll() {
        int64_t frame = Clock::FrameCount();
        // A snapshot: tweens added by callbacks wait for the next frame, killed ones are skipped.
        auto snapshot = running;
        for (auto& t : snapshot) {
            // A tween created in frame 10 is passed over in frame 10 and first steps in frame 11.
            if (t->finished || t->createdFrame >= frame)
                continue;
            t->Step(t->unscaled ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
        }
        std::erase_if(running, [](const auto& t) { return t->finished || t->TargetGone(); });
    }
};

namespace {
TweenManager::State* S() {
    return RuntimeLocal<TweenManager::State>::Get();
}
} // namespace

Tween TweenManager::Add(std::shared_ptr<tween::TweenCore> core) {
    // Without state for the runtime the core is dropped, and the caller gets an inactive handle.
    auto* s = S();
    if (!s)
        return Tween();
    core->createdFrame = Clock::FrameCount();
    s->running.push_back(core);
    return Tween(core);
}

size_t TweenManager::RunningCount() {
    auto* s = S();
    if (!s)
        return 0;
    return static_cast<size_t>(std::count_if(s->running.begin(), s->running.end(),
                                             [](const auto& t) { return !t->finished && !t->TargetGone(); }));
}

} // namespace host
