#pragma once
#include <memory>

#include "engine/cameras/IPageSwipeControl.hpp"
#include "engine/hints/SwipeEvents.hpp"
#include "engine/metadata/Version.hpp"
#include "engine/pages/IPageLink.hpp"
#include "event/Event.hpp"
#include "gestures/GestureRecognizer.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

class MultipageManager;
class PageChangeAnimation;

// Recognises the reader's horizontal pan over the book: it starts a page drag and decides on release whether
// the page turns to the next, to the previous or back to the current page.
class PageSwipeListener : public host::Component,
                          public IMinimumVersion,
                          public IPageSwipeControl,
                          public IPageSwipeSource {
public:
    // Fraction of the screen width a release must pass to turn the page.
    static constexpr float PageTurnDistanceThreshold = 0.37f;
    // Seconds of the release velocity added to the distance, so that a short fast flick turns the page.
    static constexpr float FlickFactor = 0.25f;
    // Movement before a pan starts, in the recogniser's distance unit.
    static constexpr float PanThreshold = 0.15f;

    // Raised after every drag that turns a page; the one event the hint scheduler counts.
    static inline host::RuntimeEvent<>& DidSwipe = SwipeEvents::DidSwipe;

    // Set by the author: the book cannot be swiped.
    bool swipeIsDisabled = false;
    host::Ref<MultipageManager> multipageManager;
    host::Ref<PageChangeAnimation> pageChangeAnimation;
    // Made on the first frame unless swiping is off; tests may drive it directly.
    std::shared_ptr<host::DirectionalPanGestureRecognizer> panGesture;
    int lastKnownScreenWidth = 0;
    int lastKnownScreenHeight = 0;

    // A drag is running: set when this listener began one, false as soon as the animation leaves dragging.
    bool InTransition() const override;
    bool SwipeDisabled() const override { return swipeIsDisabled; }
    void SubscribePanGesture(bool subscribe) override;

    // The release decision, from the gesture's distance and velocity.
    void EndGesture(const host::PanGestureRecognizer& gesture);

    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 31}; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PanGestureUpdated(host::GestureRecognizer& gesture);
    bool inTransition_ = false;
};

} // namespace Wendle::Engine
