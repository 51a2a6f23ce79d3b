/*
 * Chooses between the online and offline collection screens by a connectivity check at call time;
 * if the chosen one has no instance, it logs an error and does not try the other.
 */
#include "app/screens/ScreenNavigation.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/CollectionScreenOffline.hpp"
#include "log/Log.hpp"

namespace Orlind::App::Screens {

void ScreenNavigation::GoToCollection() {
    ScreenBase* next = Session::CheckInternet() ? static_cast<ScreenBase*>(CollectionScreen::Instance())
                                                : static_cast<ScreenBase*>(CollectionScreenOffline::Instance());
    if (!next) {
        host::Log::Error("No collection screen is loaded.");
        return;
    }
    next->GoTo();
}

} // namespace Orlind::App::Screens
