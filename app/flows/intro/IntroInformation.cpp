/*
 * Plays the catalogue's intro title once its data has loaded, and remembers that it was shown.
 * DoIntroFlow loads the session data, looks up the title and its bundle, then either skips with a
 * warning or plays it through BookLoader. Skips and standard exceptions end in the same place as a
 * normal finish: hinting is restored and the close callback gets a reason, which is None unless
 * playback returned one.
 */
#include "app/flows/intro/IntroInformation.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "device/Device.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"

namespace Orlind::App {

using Wendle::Engine::BookSession;

bool IntroInformation::IntroHasBeenShown() {
    return host::Prefs::GetInt(ShownKey, 0) == 1;
}

void IntroInformation::SetIntroHasBeenShown(bool shown) {
    host::Prefs::SetInt(ShownKey, shown ? 1 : 0);
}

namespace {

// The intro title of the loaded catalogue, or why there is none.
BookLoader::TitlePtr IntroTitle(std::string& why) {
    // Needs the session data loaded first. The title can come back non-null together with a
    // reason, so callers must test `why`, not just the pointer.
    const auto config = Session::RemoteConfig();
    const std::string id = config ? config->IntroTitleId : std::string();
    auto title = Session::GetById(Session::TitleMetaData(), id);
    if (!title)
        why = "the catalogue has no intro title \"" + id + "\"";
    else if (!title->RuntimeContentMetaData)
        why = "the intro title \"" + id + "\" has no bundle for this device";
    return title;
}

} // namespace

host::Task<void> IntroInformation::DoIntroFlow(CloseCallback onClose) {
    Reason reason = Reason::None;
    bool hintingOff = false;
    try {
        co_await Session::LoadFirebaseData();
        std::string why;
        auto title = IntroTitle(why);
        auto handler = why.empty() ? Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*title) : nullptr;
        if (!why.empty() || !handler) {
            host::Log::Warning("Skipping the intro title: " + (why.empty() ? "it has no bundle" : why) + ".");
        } else if (handler->DownloadProgress() < 0.5f &&
                   host::Device::InternetReachability() == host::NetworkReachability::NotReachable) {
            // Being offline matters only below half: 0.3 offline is skipped, while 0.3 online or
            // 0.6 offline goes on to play.
            host::Log::Warning("Skipping to collection page because intro screen is not downloaded yet");
        } else {
            BookSession::bookSessionSaveData.Reset();
            BookSession::HintingDisabled = true;
            hintingOff = true;
            // Marked before playback, so an intro that fails midway still counts as shown; a
            // skipped one does not.
            SetIntroHasBeenShown(true);
            BookLoader::DeletePersistedBookSession(*title);
            Session::SetSelectedTitle(title);
            // The library comes back in the orientation the reader had before the title turned the screen.
            using Orientation::DeviceOrientationManager;
            const auto before = DeviceOrientationManager::GetScreenOrientationFromSimplified(
                DeviceOrientationManager::GetScreenOrientation());
            try {
                reason = co_await BookLoader::PlayTitle(title, false, true, true);
            } catch (...) {
                // Restores the orientation on failure too, then lets the outer handler log the
                // error.
                DeviceOrientationManager::SetAllowedOrientations(before);
                throw;
            }
            DeviceOrientationManager::SetAllowedOrientations(before);
        }
    } catch (const std::exception& e) {
        host::Log::Error(std::string("The intro title could not be played: ") + e.what());
        reason = Reason::None;
    }
    // Hinting is switched back on only if this run switched it off, so a skipped intro leaves the
    // flag as it was.
    if (hintingOff)
        BookSession::HintingDisabled = false;
    if (onClose)
        onClose(reason);
}

} // namespace Orlind::App
