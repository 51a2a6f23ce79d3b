/*
 * Passes each button's choice to the rating policy and then closes. The handlers look the policy
 * up at every click instead of storing it, so one installed or replaced later is used. Without a
 * policy that step is skipped and the overlay still closes.
 */
#include "app/popups/RequestRatingOverlay.hpp"

#include "app/popups/RatingControllerSeam.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Popups {

// Subscribes here and keeps no tokens; doing this on each enable would pile up handlers, and one
// click would run them several times.
void RequestRatingOverlay::Awake() {
    host::Ref<RequestRatingOverlay> self(this);
    auto bind = [&self](host::Ref<host::Button>& button, void (RequestRatingOverlay::*handler)()) {
        if (auto* b = button.Get())
            b->onClick.Subscribe([self, handler] {
                if (auto* overlay = self.Get())
                    (overlay->*handler)();
            });
    };
    bind(rateUsButton, &RequestRatingOverlay::HandleRateUsButtonClicked);
    bind(askMeLaterButton, &RequestRatingOverlay::HandleAskMeLaterButtonClicked);
    bind(neverAskMeAgainButton, &RequestRatingOverlay::HandleNeverAskMeAgainButtonClicked);
}

// Opens first and then reports the showing, so a missing policy does not stop the overlay.
void RequestRatingOverlay::Open() {
    Overlay::Open();
    if (auto* rating = RatingControllerSeam::Current("the rating request's opening"))
        rating->RegisterRatingOverlayShown();
}

void RequestRatingOverlay::HandleRateUsButtonClicked() {
    if (auto* rating = RatingControllerSeam::Current("the rate-us button")) {
        // Set before the store page opens, so the policy already knows if the app then loses the
        // foreground.
        rating->SetStoreLinkHasBeenOpenedFromRatingRequestPopup(true);
        rating->OpenStorePageForRating();
    }
    Close();
}

void RequestRatingOverlay::HandleFeedbackButtonClicked() {
    if (auto* rating = RatingControllerSeam::Current("the feedback button"))
        rating->OpenDeveloperFeedbackLink();
    Close();
}

// Leaves both of the policy's flags untouched; closing is the whole answer.
void RequestRatingOverlay::HandleAskMeLaterButtonClicked() {
    Close();
}

void RequestRatingOverlay::HandleNeverAskMeAgainButtonClicked() {
    if (auto* rating = RatingControllerSeam::Current("the never-ask-again button"))
        rating->SetUserHasAskedNotToShowRatePopupAgain(true);
    Close();
}

void RequestRatingOverlay::Fields(host::FieldVisitor& v) {
    Overlay::Fields(v);
    v.Field("rateUsButton", rateUsButton);
    v.Field("askMeLaterButton", askMeLaterButton);
    v.Field("neverAskMeAgainButton", neverAskMeAgainButton);
}

HOST_REGISTER_COMPONENT(RequestRatingOverlay, "RequestRatingOverlay");

} // namespace Orlind::App::Popups
