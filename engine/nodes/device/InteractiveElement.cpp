/*
 * Turns a press and its release into two chains, onTouchDown and onTouchUp, and reports a click to
 * the analytics. TouchDown leaves the time, the point and the pressed_ flag for TouchUp to use.
 * The report is registered before the blocking check, so a release that runs no chain is reported
 * too.
 */
#include "engine/nodes/device/InteractiveElement.hpp"

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClickInteractiveEvent.hpp"
#include "engine/legacy/PageManager.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/touch/TouchBlocking.hpp"
#include "input/Input.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(InteractiveElement, "Wendle.Engine.InteractiveElement");

void InteractiveElement::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("onTouchDown", onTouchDown);
    v.Field("onTouchUp", onTouchUp);
}

void InteractiveElement::OnMouseDown() {
    TouchDown(host::Input::MousePosition());
}

void InteractiveElement::OnDisable() {
    // A press held while the element is disabled is forgotten, so its release no longer passes a
    // touch block.
    pressed_ = false;
    Listener::OnDisable();
}

void InteractiveElement::TouchDown(host::Vector2 point) {
    // Every press is recorded, so that the release reports its own press.
    interactionStartTime = static_cast<float>(host::Clock::Time());
    interactionPoint = point;
    if (IsTouchBlocked(*this))
        return;
    pressed_ = true;
    Trigger(onTouchDown);
}

void InteractiveElement::TouchUp() {
    auto* book = MultipageManager::Instance();
    // An older book (a legacy page manager) has no page numbers and reports no page analytics.
    const bool legacyBook = !book && host::World::Exists() && host::FindFirstObjectByType<PageManager>();
    if (!legacyBook) {
        Analytics::ClickInteractiveEvent click;
        click.PageNumber = book ? book->currentPageIndex() : -1;
        click.SetPosition(interactionPoint);
        // A press at 12.0 and a release at 12.5 give 0.5 seconds.
        click.Seconds = static_cast<float>(host::Clock::Time()) - interactionStartTime;
        click.ElementName = GetObject().Name();
        Analytics::AnalyticsEngine::RegisterEvent(click);
    }

    bool pressed = pressed_;
    // Cleared before the chain runs and on the blocked path too, so one press lets only one
    // release through a block.
    pressed_ = false;
    // A block that began after an accepted press does not swallow its release.
    if (IsTouchBlocked(*this) && !pressed)
        return;
    Trigger(onTouchUp);
}

} // namespace Wendle::Engine
