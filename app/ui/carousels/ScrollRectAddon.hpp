#pragma once
#include <vector>

#include "app/ui/carousels/Paging.hpp"
#include "event/Event.hpp"
#include "input/EventInterfaces.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/FrameTask.hpp"

namespace host {
class ScrollRect;
class SceneObject;
} // namespace host

namespace Orlind::App::Carousels {

class PageDotIndicator;

// Turns the scroll view next to it into a pager: one page per content child, a swipe moves one page, the
// content glides to it and snaps; optional auto-advance on scaled time, endless wrap and pages outside the
// view switched off; a re-snap after orientation changes.
class ScrollRectAddon : public host::Component, public host::IBeginDragHandler, public host::IEndDragHandler {
public:
    float dragDistanceThreshold = 0.5f;
    bool InverseStartPosition = false;
    float TransitionSpeed = 5;
    host::Ref<PageDotIndicator> dotIndicator;
    bool manualDefinedPageCount = false;
    int pagesCount = 0;
    std::vector<host::Ref<host::SceneObject>> contentGameobjects;
    bool hideContentOutsideScreen = false;
    float autoScrollTime = 0;
    bool interactionStopsAutoScroll = true;
    bool wrapScroll = false;
    host::Event<> onPageChanged;

    void Fields(host::FieldVisitor& v) override;

    void UpdateScrollItems();
    void ResetDotIndicator();
    void ScrollToStart();
    void ScrollToEnd();
    host::ScrollRect* ScrollRect() const;
    int NextPageViewIndex() const { return pager_.NextViewIndex(); }
    int CurrentPageIndex() const { return pager_.RealIndex(); }
    bool SlideIsChanging() const { return pager_.Sliding(); }
    const Pager& State() const { return pager_; }

    void OnBeginDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartPager();
    void Apply();
    void ApplyVisibility();
    void PageChanged();
    void StartAutoAdvance();
    host::FrameTask AutoAdvance(double seconds);
    host::FrameTask SnapNextFrame();

    Pager pager_;
    host::FrameTaskId autoTask_{};
    host::EventToken positionToken_;
    host::EventToken orientationToken_;
};

} // namespace Orlind::App::Carousels
