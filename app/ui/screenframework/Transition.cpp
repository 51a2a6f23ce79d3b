/*
 * Fades a full-screen picture with frame tasks and switches the picture and input along with it.
 * Fading to opaque turns the picture on and input off at its start, and fading to transparent
 * reverses both at its end, so the two belong together. Each fade is a Run in `runs_`, through
 * which the fade that ends also finishes older ones.
 */
#include "app/ui/screenframework/Transition.hpp"

#include "input/InputDispatcher.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/events/EventSystem.hpp"

namespace Orlind::App::Screens {

Transition* Transition::Find() {
    // A destroyed curtain resolves to null and is searched for again; a failed search is likewise
    // repeated on the next call.
    if (Transition* held = instance.Value().Get())
        return held;
    Transition* found = host::FindFirstObjectByType<Transition>();
    instance = host::Ref<Transition>(found);
    return found;
}

float Transition::Alpha() const {
    return image ? image->GetColor().a : 0.0f;
}

void Transition::SetAlpha(float alpha) {
    if (!image)
        return;
    host::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

void Transition::SetPictureEnabled(bool enabled) {
    if (image)
        image->SetEnabled(enabled);
}

void Transition::SetInputEnabled(bool enabled) {
    for (auto* system : host::FindObjectsByType<host::EventSystem>())
        system->SetEnabled(enabled);
    for (auto* dispatcher : host::FindObjectsByType<host::IInputDispatcher>())
        if (auto* component = dynamic_cast<host::Component*>(dispatcher))
            component->SetEnabled(enabled);
}

void Transition::FadeToOpaque(float time, std::function<void()> done) {
    StartTask(Fade(true, time, std::move(done)));
}

void Transition::FadeToTransparent(float time, std::function<void()> done) {
    StartTask(Fade(false, time, std::move(done)));
}

host::FrameTask Transition::Fade(bool toOpaque, float time, std::function<void()> done) {
    // Shared between the task and `runs_`, so another fade's Complete can mark it and its state
    // outlives the task.
    auto run = std::make_shared<Run>(Run{toOpaque, std::move(done)});
    runs_.push_back(run);
    // Marks the run gone when its task ends or is stopped, so that no later fade runs its callback.
    struct Gone {
        std::shared_ptr<Run> run;
        ~Gone() { run->live = false; }
    } gone{run};
    if (toOpaque) {
        SetPictureEnabled(true);
        SetInputEnabled(false);
    }
    // Starts as if the part already faded had been played. With a time of 0.25 and alpha 0.4,
    // fading to opaque starts at 0.1 and has 0.15 s left; fading to transparent starts at 0.15 and
    // has 0.1 s left.
    double t = toOpaque ? Alpha() * time : time * (1.0 - Alpha());
    while (t < time && !run->completed) {
        t += host::Clock::DeltaTime();
        SetAlpha(static_cast<float>(toOpaque ? t / time : 1.0 - t / time));
        co_await host::NextFrameWait{};
    }
    if (run->completed)
        co_return; // a newer fade the same way has ended, and this one with it
    // The last step can overshoot, as 0.26 / 0.25 gives 1.04, so the end value is set exactly.
    SetAlpha(toOpaque ? 1.0f : 0.0f);
    if (!toOpaque) {
        SetInputEnabled(true);
        SetPictureEnabled(false);
    }
    // A callback may switch screens, start fades or unload the curtain: nothing of this runs after them.
    for (auto& callback : Complete(run))
        callback();
}

std::vector<std::function<void()>> Transition::Complete(const std::shared_ptr<Run>& run) {
    std::vector<std::function<void()>> callbacks;
    std::vector<std::shared_ptr<Run>> kept;
    bool reached = false;
    for (auto& r : runs_) {
        // With opaque A, transparent B, opaque C and opaque D in the list, C ending takes A and C
        // and keeps B and D. A run whose task was stopped is dropped without its callback.
        if (!reached && r->live && r->toOpaque == run->toOpaque) {
            r->completed = true;
            if (r->done)
                callbacks.push_back(std::move(r->done));
            reached = r == run;
            continue;
        }
        if (r->live)
            kept.push_back(r);
    }
    runs_ = std::move(kept);
    return callbacks;
}

void Transition::Start() {
    SetAlpha(0);
}

void Transition::Fields(host::FieldVisitor& v) {
    v.Field("image", image);
}

HOST_REGISTER_COMPONENT(Transition, "Transition");

} // namespace Orlind::App::Screens
