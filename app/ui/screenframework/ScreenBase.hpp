#pragma once
#include <memory>
#include <string>

#include "engine/analytics/IAnalyticsEvent.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Screens {

// A full-screen view. Exactly one is shown at a time: ActiveScreen. Screens live in the interface scenes,
// start inactive and registered, and are switched behind the fade curtain.
class ScreenBase : public host::Component {
public:
    static constexpr float FadeInTime = 0.25f;
    static constexpr float FadeOutTime = 0.25f;

    static ScreenBase* ActiveScreen() { return activeScreen.Value().Get(); }
    static void SetActiveScreen(ScreenBase* screen) { activeScreen = host::Ref<ScreenBase>(screen); }
    static void ResetActiveScreen() { activeScreen.Reset(); }

    // Called by the framework right after the screen's object was activated, and right after it was
    // deactivated.
    virtual void OnScreenEnabled() = 0;
    virtual void OnScreenDisabled() = 0;
    // True for a screen that lifts the curtain itself once its content is ready.
    virtual bool ScreenControlsOwnFadeIn() const = 0;
    virtual void RegisterInstance() = 0;
    virtual void GoTo() = 0;

    // The screen's class name as its events carry it: its registered type name without the namespace.
    std::string ClassName() const;
    // The screen-view event that opening this screen sends.
    virtual std::unique_ptr<Wendle::Engine::Analytics::IAnalyticsEvent> ScreenViewEvent() const;

    // The two halves of a switch. A hook that throws is logged and the switch goes on, so that the curtain
    // always falls again and input comes back.
    static void CloseActiveScreenAndOpenNextScreen(ScreenBase& screen, ScreenBase& nextScreen);
    static void OpenScreen(ScreenBase& screen);

protected:
    // Navigates to `next`: behind the curtain when a screen is active and there is a curtain, else at once.
    static void SwitchTo(ScreenBase& next);

private:
    static inline host::RuntimeValue<host::Ref<ScreenBase>> activeScreen;
};

} // namespace Orlind::App::Screens
