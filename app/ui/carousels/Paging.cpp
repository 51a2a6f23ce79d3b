/*
 * Does the arithmetic of paged scrolling without touching scene objects. The free functions turn
 * page indices into positions from 0 to 1, glide between them and judge a released drag. Pager
 * builds on them: a drag or Advance sets next_, and Step glides position_ there and then makes it
 * current_. With wrap, Step rotates the page order, shifting indices and position along with it,
 * so that there are pages to glide to on both sides.
 */
#include "app/ui/carousels/Paging.hpp"

#include <algorithm>
#include <cmath>

namespace Orlind::App::Carousels {

namespace {
constexpr float SnapDistance = 0.0005f;
}

float PagePosition(int index, int count) {
    if (count <= 1)
        return 0;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

GlideResult GlideStep(float position, float target, float deltaTime, float speed) {
    // A position that is not finite cannot be glided from, so it jumps to the target.
    if (!std::isfinite(position) || std::fabs(position - target) <= SnapDistance)
        return {target, true};
    // The factor stops at 1 so that a long frame cannot overshoot. From 0 to 1 at speed 5 with
    // 0.02 s frames, the position goes 0.1, then 0.19, slowing as it nears.
    const float k = std::clamp(deltaTime * speed, 0.0f, 1.0f);
    return {position + (target - position) * k, false};
}

int ReleaseTarget(int current, int count, float endCoordinate, float startCoordinate, float dragSeconds, float travel,
                  float speed, const SwipeThresholds& thresholds) {
    if (count <= 1)
        return 0;
    if (endCoordinate == startCoordinate)
        return current;
    // One test is enough. With 5 pages and the default distance, travel must exceed 0.5 / 5 = 0.1.
    const bool counted = dragSeconds < thresholds.dragTime ||
                         travel > thresholds.dragDistance / static_cast<float>(count) ||
                         std::fabs(speed) > thresholds.velocity;
    if (!counted)
        return current;
    return std::clamp(endCoordinate > startCoordinate ? current - 1 : current + 1, 0, count - 1);
}

std::vector<int> SlotsInView(float position, int count) {
    if (count <= 0)
        return {};
    // Converting a value that is not finite to int would be undefined, so it is caught before the
    // casts.
    if (count == 1 || !std::isfinite(position))
        return {0};
    const float last = static_cast<float>(count - 1);
    // The small tolerance makes a page at rest count as one slot. With 5 pages, 0.25 gives {1} and
    // 0.3 gives {1, 2}.
    const int lo = std::clamp(static_cast<int>(std::floor((position + 0.0001f) * last)), 0, count - 1);
    const int hi = std::clamp(static_cast<int>(std::ceil((position - 0.0001f) * last)), 0, count - 1);
    if (lo == hi)
        return {lo};
    return {lo, hi};
}

void Pager::Reset(int pages, bool inverseStart, bool wrap) {
    order_.clear();
    for (int i = 0; i < std::max(0, pages); ++i)
        order_.push_back(i);
    wrap_ = wrap;
    dragging_ = sliding_ = false;
    const int start = inverseStart && pages > 0 ? pages - 1 : 0;
    next_ = current_ = real_ = start;
    position_ = PagePosition(start, Count());
    // Puts a page before the first one: 5 pages become 4, 0, 1, 2, 3, with page 0 now at slot 1
    // and position 0.25.
    if (wrap_)
        OffsetLastToFirst();
}

void Pager::DragBegin(host::Vector2 pointer) {
    dragging_ = true;
    // A drag that interrupts a glide counts from the page the glide was heading for.
    current_ = next_;
    dragStart_ = pointer;
}

bool Pager::DragEnd(host::Vector2 pointer, float distanceThreshold) {
    dragging_ = false;
    const host::Vector2 d{pointer.x - dragStart_.x, pointer.y - dragStart_.y};
    // sliding_ is left alone here, so a glide interrupted by a short drag carries on.
    if (std::hypot(d.x, d.y) < distanceThreshold || Count() <= 1) {
        UpdateRealIndex();
        return true;
    }
    // Without wrap the ends hold: no slot before the first or after the last.
    const int wanted = current_ + (d.x < 0 ? 1 : -1);
    // With two wrapped pages and current_ at 0, a drag to the right makes this -1; the rotation in
    // Step brings it back to 0.
    next_ = wrap_ ? wanted : std::clamp(wanted, 0, Count() - 1);
    UpdateRealIndex();
    sliding_ = true;
    return true;
}

bool Pager::Advance() {
    if (Count() <= 1 || (current_ >= Count() - 1 && !wrap_))
        return false;
    next_ = current_ + 1;
    UpdateRealIndex();
    sliding_ = true;
    return true;
}

void Pager::ScrollToStart() {
    if (dragging_)
        return;
    next_ = 0;
    sliding_ = true;
}

void Pager::ScrollToEnd() {
    if (dragging_)
        return;
    next_ = std::max(0, Count() - 1);
    sliding_ = true;
}

void Pager::Step(float deltaTime, float speed) {
    if (Count() <= 1) {
        sliding_ = false;
        position_ = 0;
        return;
    }
    if (dragging_ || !sliding_)
        return;
    // One rotation at most per call. With 5 pages the middle is 2: going from slot 2 to 3 moves
    // the first page to the end, making next_ 2, current_ 1 and position_ 0.25 instead of 0.5, so
    // the glide runs from 0.25 to 0.5.
    if (wrap_) {
        const int middle = (Count() - 1) / 2;
        if (next_ > middle)
            OffsetFirstToLast();
        else if (next_ < middle)
            OffsetLastToFirst();
    }
    const GlideResult g = GlideStep(position_, PagePosition(next_, Count()), deltaTime, speed);
    position_ = g.position;
    if (g.arrived) {
        sliding_ = false;
        current_ = next_;
    }
}

std::vector<int> Pager::PagesInView() const {
    std::vector<int> pages;
    for (int slot : SlotsInView(position_, Count()))
        pages.push_back(order_[static_cast<size_t>(slot)]);
    return pages;
}

// Compares next_ with current_, so it must run before Step makes them equal. The logical page
// wraps at both ends: after 4 of 5 pages comes 0.
void Pager::UpdateRealIndex() {
    const int n = Count();
    if (n == 0)
        return;
    if (next_ > current_)
        real_ = real_ == n - 1 ? 0 : real_ + 1;
    else if (next_ < current_)
        real_ = real_ == 0 ? n - 1 : real_ - 1;
}

void Pager::OffsetLastToFirst() {
    if (Count() <= 1)
        return;
    // Rotating through reverse iterators moves the last entry to the front. Indices and position
    // then shift by one slot to follow the pages.
    std::rotate(order_.rbegin(), order_.rbegin() + 1, order_.rend());
    ++next_;
    ++current_;
    position_ += 1.0f / static_cast<float>(Count() - 1);
}

void Pager::OffsetFirstToLast() {
    if (Count() <= 1)
        return;
    std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    --next_;
    --current_;
    position_ -= 1.0f / static_cast<float>(Count() - 1);
}

} // namespace Orlind::App::Carousels
