#include "app/screens/IntroScreen.hpp"

#include <cmath>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/device/AppStorePage.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/popups/PopupInfoOverlay.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "tasks/Task.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"

namespace Orlind::App::Screens {

namespace {

using Popups::PopupInfoOverlay;

// How long the intro waits at most for its sound to fade once the screen was left; the sound halves every
// second, so a sound that never drops below the threshold cannot keep the scene loaded.
constexpr double kMaxFadeSeconds = 30.0;

bool ShouldWait(const host::Ref<IntroScreen>& screen) {
    IntroScreen* intro = screen.Get();
    if (!intro)
        return false;
    host::AudioSource* sound = intro->introSound.Get();
    if (sound && sound->IsPlaying() && sound->Volume() > 0.01f)
        return true;
    return intro->GetObject().ActiveInHierarchy();
}

// Shows the remote pop-up and completes once it was closed. A pop-up whose button has no label could
// never be closed, so it is left out.
host::Task<void> ShowPopup(const Backend::IntroScreenPopup& popup, const host::Ref<IntroScreen>& screen) {
    const std::string button = host::Localization::Translate(popup.OkButtonLocKey);
    auto* overlay = PopupInfoOverlay::Instance();
    if (button.empty() || !overlay) {
        host::Log::Warning(button.empty() ? "The intro pop-up is left out: its button has no label."
                                          : "The intro pop-up is left out: no information popup is loaded.");
        co_return;
    }
    if (IntroScreen* intro = screen.Get())
        if (host::SceneObject* lounge = intro->loungeParent.Get())
            lounge->SetActive(false);
    overlay->OpenPopup(host::Localization::Translate(popup.HeaderLocKey),
                       host::Localization::Translate(popup.BodyLocKey), "", button, "", "icon_checkmark", "");
    host::Ref<PopupInfoOverlay> shown(overlay);
    while (shown.Get() && shown.Get()->GetObject().ActiveInHierarchy())
        co_await host::NextFrame();
}

host::Task<void> RunIntro(host::Ref<IntroScreen> screen) {
    co_await host::Delay(IntroScreen::ShowSeconds);
    if (!screen.Get())
        co_return; // the interface went away meanwhile (a restart)
    // The configuration as the session holds it now: the built-in defaults while the catalogue loads.
    const auto config = Session::RemoteConfig();
    if (config && config->IntroScreenPopup.Enabled)
        co_await ShowPopup(config->IntroScreenPopup, screen);
    if (config && config->ForceUpdate) {
        host::Log::Info("An update is required: opening the app's store page.");
        AppStorePage::Open();
        co_return;
    }
    if (IntroScreen* intro = screen.Get())
        ScreenBase::SetActiveScreen(intro);
    if (IntroInformation::IntroHasBeenShown())
        ScreenNavigation::GoToCollection();
    else if (Session::HasInternet())
        IntroInformation::DoIntroFlow([](IntroInformation::Reason) { ScreenNavigation::GoToCollection(); });
    else
        ScreenNavigation::GoToCollection();
    co_await host::NextFrame();
    double faded = 0;
    while (ShouldWait(screen)) {
        co_await host::NextFrame();
        IntroScreen* intro = screen.Get();
        if (!intro)
            break;
        const double dt = host::Clock::UnscaledDeltaTime();
        if (host::AudioSource* sound = intro->introSound.Get()) {
            sound->SetVolume(sound->Volume() * static_cast<float>(std::pow(2.0, -dt)));
            if (!intro->GetObject().ActiveInHierarchy() && (faded += dt) > kMaxFadeSeconds)
                break;
        }
    }
    if (screen.Get())
        IntroScreen::KillInstance();
}

} // namespace

void IntroScreen::GoTo() {
    GetObject().SetActive(true);
    OnScreenEnabled();
}

void IntroScreen::OnScreenEnabled() {
    if (started_)
        return;
    started_ = true;
    host::Log::Info("*** IntroScreen ENABLED ***");
    const int count = static_cast<int>(playfulAnimationObjects.size());
    const int shown = count > 0 ? host::Random::Range(0, count) : -1;
    for (int i = 0; i < count; ++i)
        if (host::SceneObject* object = playfulAnimationObjects[i].Get())
            object->SetActive(i == shown);
    if (host::AudioSource* sound = introSound.Get())
        sound->Play();
    RunIntro(host::Ref<IntroScreen>(this));
}

void IntroScreen::OnScreenDisabled() {
    host::Log::Info("*** IntroScreen DISABLED ***");
}

void IntroScreen::Fields(host::FieldVisitor& v) {
    v.Field("playfulAnimationObjects", playfulAnimationObjects);
    v.Field("loungeParent", loungeParent);
    v.Field("introSound", introSound);
}

HOST_REGISTER_COMPONENT(IntroScreen, "IntroScreen");

} // namespace Orlind::App::Screens
