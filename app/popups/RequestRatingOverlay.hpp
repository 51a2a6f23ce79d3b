#pragma once
#include "app/ui/screenframework/Overlay.hpp"
#include "event/Event.hpp"

namespace host {
class Button;
}

namespace Orlind::App::Popups {

// Asks the reader's grown-up to rate the app. Its buttons reach the rating policy (RatingControllerSeam)
// and close it; the policy decides when it opens.
class RequestRatingOverlay : public Screens::Overlay<RequestRatingOverlay> {
public:
    host::Ref<host::Button> rateUsButton;
    host::Ref<host::Button> askMeLaterButton;
    host::Ref<host::Button> neverAskMeAgainButton;

    void Open() override;
    void HandleRateUsButtonClicked();
    void HandleFeedbackButtonClicked();
    void HandleAskMeLaterButtonClicked();
    void HandleNeverAskMeAgainButtonClicked();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace Orlind::App::Popups
