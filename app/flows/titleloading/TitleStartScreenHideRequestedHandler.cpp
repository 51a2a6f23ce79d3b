/*
 * Answers the engine's request to hide the intro by unblocking touch and deactivating the linked
 * intro objects. The subscription lasts from Awake to OnDestroy.
 */
#include "app/flows/titleloading/TitleStartScreenHideRequestedHandler.hpp"

#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

using Wendle::Engine::BookSession;

void TitleStartScreenHideRequestedHandler::Fields(host::FieldVisitor& v) {
    v.Field("introTimeline", introTimeline);
    v.Field("introCamera", introCamera);
    v.Field("introCanvas", introCanvas);
    v.Field("introAnimations", introAnimations);
}

void TitleStartScreenHideRequestedHandler::Awake() {
    // The lambda holds a Ref instead of the raw pointer, so a request that finds the component
    // gone does nothing.
    host::Ref<TitleStartScreenHideRequestedHandler> self(this);
    hideToken_ = BookSession::HideTitleIntroRequested.Subscribe([self] {
        if (auto* handler = self.Get())
            handler->OnHideRequested();
    });
}

void TitleStartScreenHideRequestedHandler::OnDestroy() {
    BookSession::HideTitleIntroRequested.Unsubscribe(hideToken_);
}

void TitleStartScreenHideRequestedHandler::OnHideRequested() {
    // Set before the links are looked at, so touch is allowed even when none resolves.
    BookSession::interactionIsDisabled = false;
    // Empty links are skipped; a title may fill in only some.
    for (auto* link : {&introTimeline, &introCamera, &introCanvas, &introAnimations})
        if (host::SceneObject* object = link->Get())
            object->SetActive(false);
}

HOST_REGISTER_COMPONENT(TitleStartScreenHideRequestedHandler, "Orlind.App.TitleStartScreenHideRequestedHandler");

} // namespace Orlind::App
