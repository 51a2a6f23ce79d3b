/*
 * Fills the localized texts on opening, then lets the base class show the overlay. The button
 * handlers live between OnEnable and OnDisable, each pair sharing a token. Opening, accepting and
 * closing each register an analytics event tagged with the session's developer mode.
 */
#include "app/popups/VersionGateOverlay.hpp"

#include "app/analytics/VersionGateEvents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/device/AppStorePage.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Popups {

using Wendle::Engine::Analytics::AnalyticsEngine;

void VersionGateOverlay::OnEnable() {
    if (Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Phone)
        if (auto* rect = resizeOnDeviceRectTransform.Get())
            rect->GetObject().SetLocalScale({resizeOnPhone, resizeOnPhone, resizeOnPhone});
    host::Ref<VersionGateOverlay> self(this);
    if (auto* accept = acceptButton.Get())
        acceptToken_ = accept->onClick.Subscribe([self] {
            if (self)
                self->Accept();
        });
    if (auto* cancel = cancelButton.Get())
        cancelToken_ = cancel->onClick.Subscribe([self] {
            if (self)
                self->Close();
        });
    if (auto* character = blueManAnimator.Get())
        character->SetActive(true);
}

// Mirrors OnEnable. If the handlers stayed, the next enable would add a second pair and one tap on
// accept would open the store twice.
void VersionGateOverlay::OnDisable() {
    if (auto* accept = acceptButton.Get())
        accept->onClick.Unsubscribe(acceptToken_);
    if (auto* cancel = cancelButton.Get())
        cancel->onClick.Unsubscribe(cancelToken_);
    if (auto* character = blueManAnimator.Get())
        character->SetActive(false);
}

// Asks for the texts on every opening instead of once, and sets them before the base class shows
// the overlay.
void VersionGateOverlay::Open() {
    if (auto* label = title.Get())
        label->SetText(titleText.ToString());
    if (auto* label = description.Get())
        label->SetText(descriptionText.ToString());
    // The accept button's label has no field of its own and is looked up beneath the button.
    if (auto* accept = acceptButton.Get())
        if (auto* label = accept->GetObject().GetComponentInChildren<host::RichTextLabel>(true))
            label->SetText(acceptButtonText.ToString());
    AnalyticsEngine::RegisterEvent(VersionGateOpenedEvent(Session::IsDevModeEnabled()));
    Overlay::Open();
}

// The event is registered as soon as the base close returns, without waiting for the closing
// animation; the caller's callback goes to the base class unchanged.
void VersionGateOverlay::Close(std::function<void()> onCloseAnimationFinish) {
    Overlay::Close(std::move(onCloseAnimationFinish));
    AnalyticsEngine::RegisterEvent(VersionGateCanceledEvent(Session::IsDevModeEnabled()));
}

// Registers the event before the store page can take the app out of the foreground.
void VersionGateOverlay::Accept() {
    AnalyticsEngine::RegisterEvent(VersionGateAcceptedEvent(Session::IsDevModeEnabled()));
    AppStorePage::Open();
}

void VersionGateOverlay::Fields(host::FieldVisitor& v) {
    Overlay::Fields(v);
    v.Field("acceptButton", acceptButton);
    v.Field("cancelButton", cancelButton);
    v.Field("title", title);
    v.Field("description", description);
    v.Field("acceptButtonText", acceptButtonText);
    v.Field("titleText", titleText);
    v.Field("descriptionText", descriptionText);
    v.Field("resizeOnDeviceRectTransform", resizeOnDeviceRectTransform);
    v.Field("resizeOnPhone", resizeOnPhone);
    v.Field("blueManAnimator", blueManAnimator);
}

HOST_REGISTER_COMPONENT(VersionGateOverlay, "VersionGateOverlay");

} // namespace Orlind::App::Popups
