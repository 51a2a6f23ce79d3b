#pragma once
#include <memory>

namespace Orlind::App::Popups {

// What the rating request overlay needs of the rating policy, which owns the stored flags and the store and
// feedback links. The policy installs itself here; until one is installed the overlay only closes.
class IRatingController {
public:
    virtual ~IRatingController() = default;
    // Called each time the overlay opens.
    virtual void RegisterRatingOverlayShown() = 0;
    virtual void SetStoreLinkHasBeenOpenedFromRatingRequestPopup(bool value) = 0;
    virtual void SetUserHasAskedNotToShowRatePopupAgain(bool value) = 0;
    virtual void OpenStorePageForRating() = 0;
    virtual void OpenDeveloperFeedbackLink() = 0;
};

// The installed rating policy of the current runtime.
class RatingControllerSeam {
public:
    // Replaces the installed one (none uninstalls); nothing is kept without a runtime.
    static void Install(std::shared_ptr<IRatingController> controller);
    // The installed one; none (and a warning naming `use`) when there is none.
    static IRatingController* Current(const char* use);
};

} // namespace Orlind::App::Popups
