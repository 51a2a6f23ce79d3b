#pragma once
#include <vector>

#include "app/ui/carousels/Paging.hpp"
#include "objects/Ref.hpp"
#include "tasks/FrameTask.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace host {
class SceneObject;
} // namespace host

namespace Orlind::App::Carousels {

class PageDotIndicator;

// A scroll view that pages on its own: one page per content child, laid out one view wide (high) a frame after
// it starts; a release moves one page when the drag was quick, went far or was fast, and otherwise glides back.
// No wrap. Only the current and the next page are switched on.
class ScrollCarousel : public host::ScrollRect {
public:
    float dragTimeThreshold = 0.5f;
    float dragDistanceThreshold = 0.5f;
    float velocityThreshold = 200;
    float TransitionSpeed = 5;
    bool InverseStartPosition = false;
    host::Ref<PageDotIndicator> dotIndicator;

    void Fields(host::FieldVisitor& v) override;

    int NumberOfPages() const { return numberOfPages_; }
    int NextPageIndex() const { return nextPageIndex_; }
    int CurrentPageIndex() const { return currentPageIndex_; }
    bool SlideIsChanging() const { return slideIsChanging_; }

    void OnBeginDrag(host::PointerEventData& data) override;
    void OnDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    int Axis() const { return horizontal ? 0 : 1; }
    float Along(const host::PointerEventData& data) const;
    float PositionAlongAxis();
    void FindPages();
    void StartAtFirstIndex();
    void CheckAxes() const;
    void StartLayout();
    void UpdateVisibility();
    bool NotePortrait();
    host::FrameTask DelayedLayout();
    host::FrameTask SnapNextFrame();

    std::vector<host::Ref<host::SceneObject>> contentGameobjects_;
    int numberOfPages_ = 0;
    int nextPageIndex_ = 0;
    int currentPageIndex_ = 0;
    bool dragging_ = false;
    double dragTime_ = 0;
    float dragStart_ = 0;
    bool slideIsChanging_ = false;
    bool portrait_ = false;
};

} // namespace Orlind::App::Carousels
