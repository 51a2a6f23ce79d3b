#pragma once
#include <vector>

#include "math/Math.hpp"

namespace Orlind::App::Carousels {

// The normalised scroll position of page `index` of `count`: index / (count - 1); 0 with one page or none.
float PagePosition(int index, int count);

// One glide step from `position` toward `target` at `speed` per second. Arrived (position exactly the target)
// when the position was already within 0.0005 of it.
struct GlideResult {
    float position;
    bool arrived;
};
GlideResult GlideStep(float position, float target, float deltaTime, float speed);

// The page a carousel glides to when a drag is released. `endCoordinate` and `startCoordinate` are the
// pointer along the axis, `dragSeconds` how long the drag lasted, `travel` the position's distance from the
// current page and `speed` the scroll view's velocity along the axis. A swipe counts when it was quick, went
// far enough or was released fast; it moves one page against the pointer's direction, never past either end.
struct SwipeThresholds {
    float dragTime = 0.5f;
    float dragDistance = 0.5f; // share of one page
    float velocity = 200;
};
int ReleaseTarget(int current, int count, float endCoordinate, float startCoordinate, float dragSeconds, float travel,
                  float speed, const SwipeThresholds& thresholds);

// The one or two page slots (present child order) in view at `position` with `count` pages.
std::vector<int> SlotsInView(float position, int count);

// A pager over the present order of its pages: one swipe moves one page, the position glides to the target
// and snaps, optional endless wrap keeps the target at the middle slot by rotating the pages, and the logical
// page (`RealIndex`) follows every step. It owns no objects: its user applies `Order()` to the content
// children and `Position()` to the scroll view.
class Pager {
public:
    // `pages` pages in their counted order; started at the first page, or the last with `inverseStart`.
    void Reset(int pages, bool inverseStart, bool wrap);

    int Count() const { return static_cast<int>(order_.size()); }
    int NextViewIndex() const { return next_; }
    int CurrentViewIndex() const { return current_; }
    int RealIndex() const { return real_; }
    bool Sliding() const { return sliding_; }
    bool Dragging() const { return dragging_; }
    float Position() const { return position_; }
    void SetPosition(float position) { position_ = position; }
    // The counted page index of every slot, in present order.
    const std::vector<int>& Order() const { return order_; }

    void DragBegin(host::Vector2 pointer);
    // True when the logical page changed or was refreshed: the user updates the dots and raises its change
    // event. A drag shorter than `distanceThreshold` moves nothing.
    bool DragEnd(host::Vector2 pointer, float distanceThreshold);
    // Advances to the next page as the auto-advance does; false (nothing changes) at the last page without wrap.
    bool Advance();
    // Jumps to the first or last slot; ignored while dragging.
    void ScrollToStart();
    void ScrollToEnd();
    // One frame of gliding; no-op with fewer than two pages, while dragging or when no slide is under way.
    void Step(float deltaTime, float speed);
    // The position of the current slot (the re-snap after layout changes).
    void Snap() { position_ = PagePosition(current_, Count()); }
    // The counted page indices in view, for hiding pages outside the screen.
    std::vector<int> PagesInView() const;

private:
    void UpdateRealIndex();
    void OffsetLastToFirst();
    void OffsetFirstToLast();

    std::vector<int> order_;
    bool wrap_ = false;
    bool dragging_ = false;
    bool sliding_ = false;
    host::Vector2 dragStart_{};
    int next_ = 0, current_ = 0, real_ = 0;
    float position_ = 0;
};

} // namespace Orlind::App::Carousels
