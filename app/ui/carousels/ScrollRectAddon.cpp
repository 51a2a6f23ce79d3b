/*
 * Pages a scroll view by keeping pager_ and the scroll rect's normalized position in step. Drags,
 * auto-advance and the scroll calls change the pager's state; while a slide runs, Update reads the
 * scroll position into the pager, steps it and writes the result back through Apply. Enabling
 * builds the page list and subscribes; disabling stops the tasks and unsubscribes. autoTask_ marks
 * a running auto-advance, so it must be cleared when that task ends or is stopped, or no new one
 * starts.
 */
#include "app/ui/carousels/ScrollRectAddon.hpp"

#include <algorithm>
#include <string>

#include "app/ui/carousels/PageDotIndicator.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "input/PointerEventData.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Carousels {

HOST_REGISTER_COMPONENT(ScrollRectAddon, "ScrollRectAddon");

void ScrollRectAddon::Fields(host::FieldVisitor& v) {
    v.Field("dragDistanceThreshold", dragDistanceThreshold);
    v.Field("InverseStartPosition", InverseStartPosition);
    v.Field("TransitionSpeed", TransitionSpeed);
    v.Field("dotIndicator", dotIndicator);
    v.Field("manualDefinedPageCount", manualDefinedPageCount);
    v.Field("pagesCount", pagesCount);
    v.Field("hideContentOutsideScreen", hideContentOutsideScreen);
    v.Field("autoScrollTime", autoScrollTime);
    v.Field("interactionStopsAutoScroll", interactionStopsAutoScroll);
    v.Field("wrapScroll", wrapScroll);
}

host::ScrollRect* ScrollRectAddon::ScrollRect() const {
    return GetObject().GetComponent<host::ScrollRect>();
}

void ScrollRectAddon::OnEnable() {
    // The listeners hold a Ref instead of a bare this, so a call that comes after the component is
    // gone finds null and does nothing.
    host::Ref<ScrollRectAddon> self(this);
    orientationToken_ = Orientation::DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](auto) {
        auto* a = self.Get();
        if (a && a->IsActiveAndEnabled())
            a->StartTask(a->SnapNextFrame());
    });
    auto* scroll = ScrollRect();
    // Equal flags mean both axes or neither; this is only logged and the setup goes on.
    if (scroll && scroll->horizontal == scroll->vertical)
        host::Log::Error("Choose either horizontal or vertical mode.");
    // With a manual count, pagesCount is taken as it stands, and neither the child list nor the
    // dot count is touched.
    if (!manualDefinedPageCount)
        UpdateScrollItems();
    else
        StartPager();
    if (scroll)
        positionToken_ = scroll->onValueChanged.Subscribe([self](host::Vector2) {
            if (auto* a = self.Get())
                a->ApplyVisibility();
        });
    ApplyVisibility();
    StartAutoAdvance();
    StartTask(SnapNextFrame());
}

void ScrollRectAddon::OnDisable() {
    StopAllTasks();
    // A stopped AutoAdvance does not reach its own reset, and StartAutoAdvance refuses to start
    // while this id is set.
    autoTask_ = {};
    if (auto* scroll = ScrollRect())
        scroll->onValueChanged.Unsubscribe(positionToken_);
    Orientation::DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
}

void ScrollRectAddon::UpdateScrollItems() {
    auto* scroll = ScrollRect();
    auto* content = scroll ? scroll->content.Get() : nullptr;
    if (!manualDefinedPageCount && content) {
        contentGameobjects.clear();
        for (auto* child : content->GetObject().Children())
            contentGameobjects.emplace_back(child);
        pagesCount = static_cast<int>(contentGameobjects.size());
    }
    StartPager();
    if (auto* dots = dotIndicator.Get())
        dots->SetIndicatorSize(pagesCount);
}

void ScrollRectAddon::StartPager() {
    pager_.Reset(pagesCount, InverseStartPosition, wrapScroll);
    Apply();
}

void ScrollRectAddon::ResetDotIndicator() {
    if (auto* dots = dotIndicator.Get())
        dots->SetIndicatorActive(0);
}

void ScrollRectAddon::ScrollToStart() {
    pager_.ScrollToStart();
}

void ScrollRectAddon::ScrollToEnd() {
    pager_.ScrollToEnd();
}

void ScrollRectAddon::OnBeginDrag(host::PointerEventData& data) {
    // A drag stops the auto-advance; OnEndDrag decides whether it runs again, and then with a full
    // new wait.
    if (autoTask_) {
        StopTask(autoTask_);
        autoTask_ = {};
    }
    host::Log::Info("NPVI:" + std::to_string(pager_.NextViewIndex()));
    pager_.DragBegin(data.position);
}

void ScrollRectAddon::OnEndDrag(host::PointerEventData& data) {
    // Update leaves the pager alone during a drag, so the pager must learn where the content was
    // dragged to before DragEnd.
    if (auto* scroll = ScrollRect())
        pager_.SetPosition(scroll->HorizontalNormalizedPosition());
    pager_.DragEnd(data.position, dragDistanceThreshold);
    if (pager_.Sliding())
        host::Log::Info("Next page index: " + std::to_string(pager_.NextViewIndex()));
    PageChanged();
    if (pager_.Sliding() && !interactionStopsAutoScroll)
        StartAutoAdvance();
}

void ScrollRectAddon::PageChanged() {
    if (auto* dots = dotIndicator.Get()) {
        dots->SetIndicatorActive(pager_.RealIndex());
        onPageChanged.Raise();
    }
}

void ScrollRectAddon::Update() {
    if (pager_.Count() <= 1 || pager_.Dragging() || !pager_.Sliding())
        return;
    if (auto* scroll = ScrollRect())
        pager_.SetPosition(scroll->HorizontalNormalizedPosition());
    pager_.Step(static_cast<float>(host::Clock::DeltaTime()), TransitionSpeed);
    Apply();
}

void ScrollRectAddon::Apply() {
    auto* scroll = ScrollRect();
    if (!scroll)
        return;
    // The content children in the pager's present order.
    const auto& order = pager_.Order();
    // order[slot] is a page number: with order {2, 0, 1}, page 2 becomes the first sibling, page 0
    // the second and page 1 the third. Pages with no listed object are passed over.
    for (size_t slot = 0; slot < order.size(); ++slot) {
        const size_t page = static_cast<size_t>(order[slot]);
        if (page < contentGameobjects.size())
            if (auto* o = contentGameobjects[page].Get())
                o->SetSiblingIndex(static_cast<int>(slot));
    }
    scroll->SetHorizontalNormalizedPosition(pager_.Position());
    ApplyVisibility();
}

void ScrollRectAddon::ApplyVisibility() {
    if (contentGameobjects.empty() || !hideContentOutsideScreen)
        return;
    auto* scroll = ScrollRect();
    if (scroll)
        pager_.SetPosition(scroll->HorizontalNormalizedPosition());
    const auto inView = pager_.PagesInView();
    // With pages 1 and 2 of four in view, children 0 and 3 are switched off. Here i is the page
    // number, not the sibling slot, so the reordering in Apply does not disturb the match.
    for (size_t i = 0; i < contentGameobjects.size(); ++i)
        if (auto* o = contentGameobjects[i].Get())
            o->SetActive(std::find(inView.begin(), inView.end(), static_cast<int>(i)) != inView.end());
}

void ScrollRectAddon::StartAutoAdvance() {
    // An autoScrollTime of 0 or less turns auto-advance off, and a set autoTask_ keeps a second
    // loop from running beside the first.
    if (autoScrollTime > 0 && !autoTask_ && GetObject().ActiveInHierarchy())
        autoTask_ = StartTask(AutoAdvance(autoScrollTime));
}

host::FrameTask ScrollRectAddon::AutoAdvance(double seconds) {
    for (;;) {
        co_await host::WaitSeconds{seconds};
        // The loop ends once the pager refuses to advance; clearing the id afterwards lets a later
        // call start a fresh one.
        if (!pager_.Advance())
            break;
        PageChanged();
    }
    autoTask_ = {};
}

host::FrameTask ScrollRectAddon::SnapNextFrame() {
    co_await host::NextFrameWait{};
    pager_.Snap();
    Apply();
}

} // namespace Orlind::App::Carousels
