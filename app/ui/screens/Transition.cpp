/*
 * Fades a full-screen picture in or out over several frames and blocks input while the picture
 * covers the screen. Both public fades start the same frame task, which turns input off before it
 * darkens and on again only once the picture is fully transparent.
 */
#include "app/ui/screens/Transition.hpp"

#include "input/InputDispatcher.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/events/EventSystem.hpp"

namespace Orlind::App::Screens {

Transition* Transition::Find() {
    // The search through the world runs only when the held reference is empty; its result is kept
    // for later calls.
    if (Transition* held = instance.Get())
        return held;
    Transition* found = host::FindFirstObjectByType<Transition>();
    instance = host::Ref<Transition>(found);
    return found;
}

void Transition::ResetInstance() {
    instance.Reset();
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
    if (toOpaque) {
        SetPictureEnabled(true);
        SetInputEnabled(false);
    }
    // Starts at the point that matches the present alpha, so a half-done fade goes on without a
    // jump. With time 2 and alpha 0.25, fading to opaque starts at 0.5 and to transparent at 1.5.
    // A time of 0 skips the loop.
    double t = toOpaque ? Alpha() * time : time * (1.0 - Alpha());
    while (t < time) {
        t += host::Clock::DeltaTime();
        SetAlpha(static_cast<float>(toOpaque ? t / time : 1.0 - t / time));
        co_await host::NextFrameWait{};
    }
    // The last step can overshoot the range, so the exact end value is set here.
    SetAlpha(toOpaque ? 1.0f : 0.0f);
    if (!toOpaque) {
        SetInputEnabled(true);
        SetPictureEnabled(false);
    }
    // Runs last: after a fade to opaque the callback still finds input off.
    if (done)
        done();
}

void Transition::Start() {
    SetAlpha(0);
}

void Transition::Fields(host::FieldVisitor& v) {
    v.Field("image", image);
}

HOST_REGISTER_COMPONENT(Transition, "Transition");

} // namespace Orlind::App::Screens
