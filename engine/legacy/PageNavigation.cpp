/*
 * Reads each frame's touches and turns them into next or previous calls on the PageManager found
 * when the component is enabled. Update picks the tap or the swipe check by the navigation method;
 * each reduces a touch to a direction of -1, 0 or 1, which Turn passes on. A tap is settled in the
 * frame it begins, while a swipe keeps its finger and start point across frames.
 */
#include "engine/legacy/PageNavigation.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "engine/legacy/PageManager.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"
#include "input/PointerHitTest.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/events/EventSystem.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PageNavigation, "Wendle.Engine.PageNavigation");

void PageNavigation::Fields(host::FieldVisitor& v) {
    v.Field("pageNavigationMethod", pageNavigationMethod);
    v.Field("tapAreaInsert", tapAreaInsert);
    v.Field("requiredSwipeDistance", requiredSwipeDistance);
    v.Field("PreviousPageGizmoColor", PreviousPageGizmoColor);
    v.Field("NextPageGizmoColor", NextPageGizmoColor);
}

// At a width of 1001 and an insert of 25, the half width is 500 (integer division) and the zone
// 250: x below 250 gives -1, x above 751 gives 1, and the two edges themselves give 0.
int PageNavigation::TapZone(float x, int screenWidth, float tapAreaInsert) {
    // A file may hold any number: the zones never grow past half the screen.
    const float insert = std::isfinite(tapAreaInsert) ? std::clamp(tapAreaInsert, 0.0f, 50.0f) : 50.0f;
    const float zone = insert / 50.0f * static_cast<float>(screenWidth / 2);
    if (x < zone)
        return -1;
    if (x > static_cast<float>(screenWidth) - zone)
        return 1;
    return 0;
}

// A finger moving left from 300 to 240 gives -60, which with a required distance of 50 is the next
// page; exactly 50 either way turns nothing.
int PageNavigation::SwipeTurn(float distance, float requiredSwipeDistance) {
    if (!std::isfinite(distance) || !std::isfinite(requiredSwipeDistance))
        return 0;
    if (distance < -requiredSwipeDistance)
        return 1;
    if (distance > requiredSwipeDistance)
        return -1;
    return 0;
}

void PageNavigation::OnEnable() {
    pageManager_ = GetObject().GetComponent<PageManager>();
}

void PageNavigation::Update() {
    if (BookSession::interactionIsDisabled)
        return;
    if (pageNavigationMethod == NavigationMethod::Tap)
        TapCheck();
    else if (pageNavigationMethod == NavigationMethod::Swipe)
        SwipeCheck();
}

bool PageNavigation::Covered(host::Vector2 point) {
    if (host::PointerHitTest::TopmostCollider(point))
        return true;
    return !host::EventSystem::RaycastAll(point).empty();
}

void PageNavigation::TapCheck() {
    for (const host::Touch& touch : host::Input::Touches()) {
        if (touch.phase != host::TouchPhase::Began || Covered(touch.position))
            continue;
        Turn(TapZone(touch.position.x, host::Device::ScreenWidth(), tapAreaInsert));
    }
}

// Follows one finger at a time, -1 meaning none, and ignores others until it ends. Covered is not
// asked here, so a swipe may begin on artwork or interface.
void PageNavigation::SwipeCheck() {
    for (const host::Touch& touch : host::Input::Touches()) {
        if (touch.phase == host::TouchPhase::Began && swipeStartTouchIndex < 0) {
            swipeStartTouchIndex = touch.fingerId;
            swipeStart = touch.position;
        } else if (touch.fingerId == swipeStartTouchIndex &&
                   (touch.phase == host::TouchPhase::Ended || touch.phase == host::TouchPhase::Canceled)) {
            // Released on a cancel as well, so that a later touch can start a swipe; a cancelled
            // one turns no page.
            swipeStartTouchIndex = -1;
            if (touch.phase == host::TouchPhase::Ended)
                Turn(SwipeTurn(touch.position.x - swipeStart.x, requiredSwipeDistance));
        }
    }
}

void PageNavigation::Turn(int direction) {
    PageManager* manager = pageManager_.Get();
    if (!manager || direction == 0)
        return;
    if (direction > 0)
        manager->NextPage();
    else
        manager->PreviousPage();
}

} // namespace Wendle::Engine
