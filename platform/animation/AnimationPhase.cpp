#include "animation/AnimationPhase.hpp"

#include <algorithm>
#include <vector>

#include "animation/Animator.hpp"
#include "animation/PlayableDirector.hpp"
#include "objects/World.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace host {

namespace {
struct Players {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<PlayableDirector>> directors;
    EventToken hook;

    static void Install(Runtime& runtime, const std::shared_ptr<Players>& state) {
        state->hook = runtime.AddHook(FramePhase::Animation, [state] { state->Step(); });
    }

    void Step() {
        float delta = static_cast<float>(Clock::DeltaTime());
        for (auto& ref : std::vector(animators))
            if (auto* a = ref.Get(); a && a->IsActiveAndEnabled())
                World::Guard(*a, "animator update", [&] { a->Advance(delta); });
        for (auto& ref : std::vector(directors))
            if (auto* d = ref.Get(); d && d->IsActiveAndEnabled())
                World::Guard(*d, "director update", [&] { d->Advance(Clock::DeltaTime()); });
    }
};
Players* P() {
    return RuntimeLocal<Players>::Get();
}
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
    if (auto* p = P())
        RemoveFrom(p->animators, a);
}
void AnimationPhase::Add(PlayableDirector& d) {
    if (auto* p = P())
        AddTo(p->directors, d);
}
void AnimationPhase::Remove(PlayableDirector& d) {
    if (auto* p = P())
        RemoveFrom(p->directors, d);
}

} // namespace host
