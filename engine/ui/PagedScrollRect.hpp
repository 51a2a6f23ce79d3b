#pragma once
#include "ui/widgets/ScrollRect.hpp"

namespace Wendle::Engine {

// A scroll view along one direction that settles on whole pages after a drag: it snaps to the nearest page,
// or, after a quick flick long enough, to the next or previous one, gliding there a tenth of a second at a
// time.
class PagedScrollRect : public host::ScrollRect {
public:
    int numberOfPages = 1;
    float dragTimeThreshold = 0.5f;
    float dragDistanceThreshold = 50;
    bool dragging = false;
    float target = 0;
    float dragTime = 0;
    float dragStartPosition = 0;

    void Fields(host::FieldVisitor& v) override;
    void OnBeginDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Along the direction: horizontal unless only vertical scrolling is on.
    bool UsesX() const { return horizontal; }
};

} // namespace Wendle::Engine
