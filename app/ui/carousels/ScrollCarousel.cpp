/*
 * Makes a scroll view move one page at a time along a single axis. Awake counts the pages and
 * picks the start page, and a task lays the content out a frame later. The drag handlers choose
 * nextPageIndex_; Update glides to it and makes it currentPageIndex_ on arrival. Dots and page
 * visibility follow these two indices. Exactly one of horizontal and vertical must be set, or no
 * layout is made.
 */
#include "app/ui/carousels/ScrollCarousel.hpp"

#include <algorithm>
#include <cmath>

#include "app/ui/carousels/PageDotIndicator.hpp"
#include "device/Device.hpp"
#include "input/PointerEventData.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"

namespace Orlind::App::Carousels {

HOST_REGISTER_COMPONENT(ScrollCarousel, "ScrollCarousel");

namespace {
// Within this distance of the target the dots already show the page being glided to.
constexpr float DotChangeDistance = 0.2f;
} // namespace

void ScrollCarousel::Fields(host::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("dragTimeThreshold", dragTimeThreshold);
    v.Field("dragDistanceThreshold", dragDistanceThreshold);
    v.Field("velocityThreshold", velocityThreshold);
    v.Field("TransitionSpeed", TransitionSpeed);
    v.Field("InverseStartPosition", InverseStartPosition);
    v.Field("dotIndicator", dotIndicator);
}

void ScrollCarousel::Awake() {
    ScrollRect::Awake();
    // Must come before StartAtFirstIndex, which derives the start page from the count. Pages are
    // counted only here, so children added later are not included.
    FindPages();
    StartAtFirstIndex();
    CheckAxes();
    StartLayout();
    if (auto* dots = dotIndicator.Get())
        dots->SetIndicatorSize(numberOfPages_);
    // Records the present orientation so that the first Update does not take it for a change.
    NotePortrait();
}

void ScrollCarousel::OnEnable() {
    ScrollRect::OnEnable();
    // Each enable goes back to the start page, wherever the carousel was left.
    StartAtFirstIndex();
    UpdateVisibility();
    CheckAxes();
    StartLayout();
    if (auto* dots = dotIndicator.Get())
        dots->SetIndicatorActive(nextPageIndex_);
    NotePortrait();
}

void ScrollCarousel::FindPages() {
    contentGameobjects_.clear();
    if (auto* c = content.Get())
        for (auto* page : c->GetObject().Children())
            contentGameobjects_.emplace_back(page->ChildCount() > 0 ? page->Children()[0] : nullptr);
    numberOfPages_ = static_cast<int>(contentGameobjects_.size());
}

void ScrollCarousel::StartAtFirstIndex() {
    // The carousel opens at its last page unless asked to start at the first.
    nextPageIndex_ = currentPageIndex_ = InverseStartPosition ? 0 : std::max(0, numberOfPages_ - 1);
}

void ScrollCarousel::CheckAxes() const {
    if (horizontal == vertical)
        host::Log::Error("Choose either horizontal or vertical mode.");
}

void ScrollCarousel::StartLayout() {
    auto* c = content.Get();
    if (!c || horizontal == vertical)
        return;
    auto& o = c->GetObject();
    // A layout group for the other axis is removed now, and the right one is added a frame later
    // in DelayedLayout, when the removal has had time to complete.
    if (horizontal) {
        if (auto* other = o.GetComponent<host::VerticalLayoutGroup>())
            host::Destroy(other);
    } else if (auto* other = o.GetComponent<host::HorizontalLayoutGroup>()) {
        host::Destroy(other);
    }
    StartTask(DelayedLayout());
}

host::FrameTask ScrollCarousel::DelayedLayout() {
    co_await host::NextFrameWait{};
    // Fetched again after the wait, as the content may have gone in the meantime.
    auto* c = content.Get();
    if (!c)
        co_return;
    auto& o = c->GetObject();
    host::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (horizontal) {
        group = o.GetComponent<host::HorizontalLayoutGroup>();
        if (!group)
            group = &o.AddComponent<host::HorizontalLayoutGroup>();
    } else {
        group = o.GetComponent<host::VerticalLayoutGroup>();
        if (!group)
            group = &o.AddComponent<host::VerticalLayoutGroup>();
    }
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    // The upper anchor stretches the content by the page count: 5 horizontal pages give (5, 1). At
    // least 1 keeps an empty carousel from collapsing to nothing.
    const float n = static_cast<float>(std::max(1, numberOfPages_));
    c->SetAnchorMax(horizontal ? host::Vector2{n, 1} : host::Vector2{1, n});
    // Set after the resize, since the same normalised position means another offset once the
    // content size changes.
    SetNormalizedPositionOnAxis(PagePosition(nextPageIndex_, numberOfPages_), Axis());
}

// Waits a frame so that the layout can take up the new screen size before the position is set
// again.
host::FrameTask ScrollCarousel::SnapNextFrame() {
    co_await host::NextFrameWait{};
    SetNormalizedPositionOnAxis(PagePosition(nextPageIndex_, numberOfPages_), Axis());
}

float ScrollCarousel::Along(const host::PointerEventData& data) const {
    return horizontal ? data.position.x : data.position.y;
}

float ScrollCarousel::PositionAlongAxis() {
    const auto p = NormalizedPosition();
    return horizontal ? p.x : p.y;
}

void ScrollCarousel::UpdateVisibility() {
    for (int i = 0; i < numberOfPages_; ++i)
        if (auto* page = contentGameobjects_[static_cast<size_t>(i)].Get())
            page->SetActive(i == currentPageIndex_ || i == nextPageIndex_);
}

bool ScrollCarousel::NotePortrait() {
    const bool was = portrait_;
    const int w = host::Device::ScreenWidth(), h = host::Device::ScreenHeight();
    // A square screen keeps the previous answer, so it never counts as a turn.
    if (w < h)
        portrait_ = true;
    else if (h < w)
        portrait_ = false;
    return was != portrait_;
}

void ScrollCarousel::OnBeginDrag(host::PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    dragging_ = true;
    // Grabbing the view during a glide counts from the page it was heading for.
    currentPageIndex_ = nextPageIndex_;
    // Holds the start time; OnEndDrag subtracts it to get the duration.
    dragTime_ = host::Clock::TimeSinceLevelLoad();
    dragStart_ = Along(data);
}

void ScrollCarousel::OnDrag(host::PointerEventData& data) {
    ScrollRect::OnDrag(data);
    if (numberOfPages_ <= 0)
        return;
    // Shows the neighbour being pulled into view: a pointer beyond the start shows the previous
    // page, otherwise the next. It follows the pointer back across the start, and OnEndDrag makes
    // the final choice.
    const int wanted = Along(data) > dragStart_ ? currentPageIndex_ - 1 : currentPageIndex_ + 1;
    nextPageIndex_ = std::clamp(wanted, 0, numberOfPages_ - 1);
    UpdateVisibility();
}

void ScrollCarousel::OnEndDrag(host::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    dragging_ = false;
    // Distance in normalised units. With 5 pages, page 2 rests at 0.5; a release at 0.38 has
    // travelled 0.12, past the default limit of 0.1.
    const float travel = std::fabs(PositionAlongAxis() - PagePosition(currentPageIndex_, numberOfPages_));
    // Read before StopMovement below, while the drag's velocity still stands.
    const float speed = horizontal ? Velocity().x : Velocity().y;
    const double seconds = host::Clock::TimeSinceLevelLoad() - dragTime_;
    nextPageIndex_ =
        ReleaseTarget(currentPageIndex_, numberOfPages_, Along(data), dragStart_, static_cast<float>(seconds), travel,
                      speed, {dragTimeThreshold, dragDistanceThreshold, velocityThreshold});
    // The glide owns the position from here; a coasting drag would pull against it.
    StopMovement();
    // Set even when the page stays the same, because the view must then glide back to it.
    slideIsChanging_ = numberOfPages_ > 1;
    if (numberOfPages_ <= 1)
        SetNormalizedPositionOnAxis(0, Axis());
}

void ScrollCarousel::Update() {
    // Gliding waits while a drag holds the view, so the two do not both set the position.
    if (!dragging_ && slideIsChanging_) {
        const float target = PagePosition(nextPageIndex_, numberOfPages_);
        const float before = PositionAlongAxis();
        const auto step = GlideStep(before, target, static_cast<float>(host::Clock::DeltaTime()), TransitionSpeed);
        SetNormalizedPositionOnAxis(step.position, Axis());
        if (step.arrived) {
            slideIsChanging_ = false;
            currentPageIndex_ = nextPageIndex_;
        }
        // Tests the position before this step. With 3 pages, 0.5 apart, the dots change in the
        // last 0.2 of the glide; with 11 pages, 0.1 apart, they change on its first frame.
        if (std::fabs(before - target) <= DotChangeDistance || !std::isfinite(before))
            if (auto* dots = dotIndicator.Get())
                dots->SetIndicatorActive(nextPageIndex_);
        // Comes after the arrival check, so the page just left is switched off in the same frame.
        UpdateVisibility();
    }
    if (NotePortrait())
        StartTask(SnapNextFrame());
}

} // namespace Orlind::App::Carousels
