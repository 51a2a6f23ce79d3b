/*
 * Carries out navigation between screens and builds the events that report it. SwitchTo chooses
 * between a switch behind the curtain, a direct switch and a plain opening; when the target still
 * exists, each ends in OpenScreen, which sends the view event, records the active screen, sets the
 * curtain and only then activates the object.
 */
#include "app/ui/screenframework/ScreenBase.hpp"

#include "app/analytics/ScreenTransitionEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/ui/screenframework/ScreenViewEvents.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"

namespace Orlind::App::Screens {

std::unique_ptr<DetailsScreenTransitionEvent> MakeDetailsScreenView(const std::string& screen) {
    auto title = Session::SelectedTitle();
    return std::make_unique<DetailsScreenTransitionEvent>(screen, title ? title->Id : std::string(),
                                                          Session::IsDevModeEnabled());
}

std::string ScreenBase::ClassName() const {
    // Only the text after the last dot is kept: "A.B.Home" gives "Home", and a name without a dot
    // is returned whole.
    std::string name = TypeName();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::unique_ptr<Wendle::Engine::Analytics::IAnalyticsEvent> ScreenBase::ScreenViewEvent() const {
    return std::make_unique<ScreenTransitionEvent>(ClassName(), Session::IsDevModeEnabled());
}

void ScreenBase::SwitchTo(ScreenBase& next) {
    ScreenBase* active = ActiveScreen();
    Transition* curtain = active ? Transition::Find() : nullptr;
    if (active && curtain) {
        host::Log::Info("Closing " + active->GetObject().Name() + " and opening " + next.GetObject().Name());
        // The switch happens after the fade, by when the target may be destroyed, so a reference
        // is captured and tested.
        host::Ref<ScreenBase> target(&next);
        curtain->FadeToOpaque(FadeInTime, [target] {
            // Read again because another switch may have finished during the fade. If A is active
            // and switches to B and then C are requested, the first callback replaces A with B and
            // the second finds B active and replaces it with C.
            ScreenBase* now = ActiveScreen();
            ScreenBase* nextScreen = target.Get();
            if (!nextScreen) {
                // The target went away during the fade: show what is there again.
                if (Transition* c = Transition::Find())
                    c->FadeToTransparent(FadeOutTime, nullptr);
                return;
            }
            if (!now) {
                OpenScreen(*nextScreen);
                return;
            }
            host::Log::Info(now->GetObject().Name() + " faded");
            CloseActiveScreenAndOpenNextScreen(*now, *nextScreen);
        });
        return;
    }
    if (active) {
        // No curtain to hide the switch behind: switch at once.
        CloseActiveScreenAndOpenNextScreen(*active, next);
        return;
    }
    host::Log::Info("Opening " + next.GetObject().Name());
    OpenScreen(next);
}

void ScreenBase::CloseActiveScreenAndOpenNextScreen(ScreenBase& screen, ScreenBase& nextScreen) {
    // The hook below can run code that destroys the next screen, hence the reference and the test
    // after it.
    host::Ref<ScreenBase> next(&nextScreen);
    screen.GetObject().SetActive(false);
    host::World::Guard(screen, "OnScreenDisabled", [&screen] { screen.OnScreenDisabled(); });
    if (next)
        OpenScreen(*next);
}

void ScreenBase::OpenScreen(ScreenBase& screen) {
    // Building the event is inside the guard too, so a failure there does not keep the screen from
    // opening.
    host::World::Guard(screen, "OpenScreen", [&screen] {
        auto event = screen.ScreenViewEvent();
        Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(*event);
    });
    // Set before activation, so code that runs as the object becomes active already sees this
    // screen as the active one.
    SetActiveScreen(&screen);
    Transition* curtain = Transition::Find();
    if (curtain) {
        curtain->SetAlpha(1);
        if (!screen.ScreenControlsOwnFadeIn())
            curtain->FadeToTransparent(FadeOutTime, nullptr);
    }
    host::Log::Info(screen.GetObject().Name() + " 'OpenScreen' finished, OnScreenEnabled next");
    screen.GetObject().SetActive(true);
    // Cleared only after the hook returns, so a throw leaves it true. The curtain is then looked
    // up again, since the hook may have destroyed it.
    bool failed = true;
    host::World::Guard(screen, "OnScreenEnabled", [&screen, &failed] {
        screen.OnScreenEnabled();
        failed = false;
    });
    // A screen that lifts the curtain itself cannot do so after its hook failed: lift it here.
    if (failed && curtain && screen.ScreenControlsOwnFadeIn() && (curtain = Transition::Find()))
        curtain->FadeToTransparent(FadeOutTime, nullptr);
}

} // namespace Orlind::App::Screens
