/*
 * Advances the registered animators, directors and particle systems once per animation phase, in
 * that order. A second hook, in the PollIO phase, serves animators that asked for attention
 * between frames. Players register through Add and leave through Remove, and the lists belong to
 * the current runtime. Entries are references checked before use, so a destroyed player is passed
 * over.
 */
#include "animation/AnimationPhase.hpp"

#include <algorithm>
#include <vector>

#include "animation/Animator.hpp"
#include "animation/ParticleSystem.hpp"
#include "animation/PlayableDirector.hpp"
#include "objects/World.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace host {

namespace {
struct Players {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<PlayableDirector>> directors;
    std::vector<Ref<ParticleSystem>> particles;
    // Animators waiting for the next TakeUp; unlike the other lists, it is emptied on each run.
    std::vector<Ref<Animator>> asked;
    EventToken step;
    EventToken takeUp;

    static void Install(Runtime& runtime, const std::shared_ptr<Players>& state) {
        state->step = runtime.AddHook(FramePhase::Animation, [state] { state->Step(); });
        state->takeUp = runtime.AddHook(FramePhase::PollIO, [state] { state->TakeUp(); });
    }

    void TakeUp() {
        if (asked.empty())
            return;
        // Taken out before the loop, so a request made while these run joins a fresh list and
        // waits for the next PollIO. An animator that is inactive now loses its place and is not
        // queued again here.
        auto pending = std::move(asked);
        asked.clear();
        for (auto& ref : pending)
            if (auto* a = ref.Get(); a && a->IsActiveAndEnabled())
                World::Guard(*a, "animator update", [&] { a->TakeUpRequests(); });
    }

    void Step() {
        const double delta = Clock::DeltaTime();
        // Loops over a copy because an update may add or remove players, which would invalidate
        // iterators into the live list. A player added to this list meanwhile first advances in
        // the next step.
        for (auto& ref : std::vector(animators))
            if (auto* a = ref.Get(); a && a->IsActiveAndEnabled())
                World::Guard(*a, "animator update", [&] { a->Advance(static_cast<float>(delta)); });
        for (auto& ref : std::vector(directors))
            if (auto* d = ref.Get(); d && d->IsActiveAndEnabled())
                World::Guard(*d, "director update", [&] { d->Advance(delta); });
        for (auto& ref : std::vector(particles))
            if (auto* p = ref.Get(); p && p->IsActiveAndEnabled())
                World::Guard(*p, "particle update", [&] { p->Advance(delta); });
    }
};
// The result can be null, so each caller tests it and otherwise does nothing.
Players* P() {
    return RuntimeLocal<Players>::Get();
}
// Erasing the item's old entry first keeps it in the list once; adding it again moves it to the
// end. Dead references are swept out in the same pass.
template <class T> void AddTo(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
    list.emplace_back(&item);
}
template <class T> void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}
} // namespace

void AnimationPhase::Add(Animator& a) {
    if (auto* p = P())
        AddTo(p->animators, a);
}
void AnimationPhase::Remove(Animator& a) {
    // Both lists are cleared, so a removed animator's pending request is dropped too.
    if (auto* p = P()) {
        RemoveFrom(p->animators, a);
        RemoveFrom(p->asked, a);
    }
}
void AnimationPhase::Add(PlayableDirector& d) {
    if (auto* p = P())
        AddTo(p->directors, d);
}
void AnimationPhase::Remove(PlayableDirector& d) {
    if (auto* p = P())
        RemoveFrom(p->directors, d);
}
void AnimationPhase::Add(ParticleSystem& s) {
    if (auto* p = P())
        AddTo(p->particles, s);
}
void AnimationPhase::Remove(ParticleSystem& s) {
    if (auto* p = P())
        RemoveFrom(p->particles, s);
}
// Appends without looking for an earlier entry, so asking twice would have TakeUp serve the
// animator twice.
void AnimationPhase::AskedBetweenFrames(Animator& a) {
    // The animator asks once until it has taken its requests up.
    if (auto* p = P())
        p->asked.emplace_back(&a);
}

} // namespace host
