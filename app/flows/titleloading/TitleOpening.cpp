/*
 * Carries one opening from the choice between resuming and starting over to the choice of where to
 * go next. Open records the way back before playback changes screen and orientation; the caller
 * awaits the play task, then hands its reason to Closed. After PlayAgain the caller uses Replay,
 * which keeps the recorded way back.
 */
#include "app/flows/titleloading/TitleOpening.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"

namespace Orlind::App {

using Orientation::DeviceOrientationManager;

TitleOpening TitleOpening::Open(BookLoader::TitlePtr title, std::optional<bool> showIntro) {
    TitleOpening opening;
    opening.showIntro_ = showIntro;
    opening.title_ = std::move(title);
    opening.returnScreen_ = host::Ref<Screens::ScreenBase>(Screens::ScreenBase::ActiveScreen());
    opening.returnOrientation_ =
        DeviceOrientationManager::GetScreenOrientationFromSimplified(DeviceOrientationManager::GetScreenOrientation());
    Session::SetSelectedTitle(opening.title_);
    opening.Play();
    return opening;
}

void TitleOpening::Play() {
    // Continue a saved reading without the intro, or start over with it.
    resumed_ = BookLoader::HasSavedStateForTitle(*title_);
    if (showIntro_) {
        // Inverted because PlayTitle takes hideIntro: a choice of true passes false, and the intro
        // plays.
        play_ = BookLoader::PlayTitle(title_, true, !*showIntro_, true);
        return;
    }
    if (!resumed_)
        BookLoader::DeletePersistedBookSession(*title_);
    play_ = BookLoader::PlayTitle(title_, true, resumed_, true);
}

void TitleOpening::Replay(std::optional<bool> showIntro) {
    showIntro_ = showIntro;
    Play();
}

TitleOpening::AfterClose TitleOpening::Closed(BookLoader::BookExitReason reason) {
    // Precedes the branches so that every close reason restores it.
    DeviceOrientationManager::SetAllowedOrientations(returnOrientation_);
    if (reason == BookLoader::BookExitReason::Restarting)
        return AfterClose::PlayAgain;
    if (reason == BookLoader::BookExitReason::OverlayCollectionClicked)
        return AfterClose::Library;
    // If the remembered screen is gone, nothing is navigated, yet ReturnScreen is still the
    // answer.
    if (auto* screen = returnScreen_.Get())
        screen->GoTo();
    return AfterClose::ReturnScreen;
}

} // namespace Orlind::App
