#pragma once
#include <memory>

#include "event/Event.hpp"
#include "gestures/GestureRecognizer.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

class IPageSwipeControl;

// The book's pinch zoom: two-finger pinches set a book-wide zoom level and pan position that every page
// camera applies; panning goes on with inertia after the fingers lift; a double tap returns to the whole
// page; single taps and long presses are reported as click events.
class PinchListener : public host::Component {
public:
    // Fraction of the page view shown: 1 the whole view, MinimumZoomLevel the closest.
    static inline host::RuntimeValue<float> currentZoomLevel{1};
    // Pan offset as a fraction of the view; each component within ±(1 − zoom) / 2.
    static inline host::RuntimeValue<host::Vector2> currentPositionNormalized;
    static inline host::RuntimeEvent<float, host::Vector2> PinchGestureUpdated;
    static inline host::RuntimeEvent<> ZoomWasReset;
    // Zoom 1, no pan, zoom events cleared (tests).
    static void ResetStatics();
    // Every pinch listener returns the view to the whole page and gives swiping back.
    static void ResetZoom() { ZoomWasReset.Raise(); }

    static constexpr float friction = 2000;
    static constexpr float MinimumZoomLevel = 0.4f;
    static constexpr float slowDown = 0.7f;
    static constexpr float SnapSpeed = 400;

    // The book's page swipe (an IPageSwipeControl); a book may have none.
    host::Ref<host::Component> pageSwipeListener;

    float currentZoomSpeed = 0;
    host::Vector2 lastDeltaVals{};
    float lastPanSpeed = 0;
    float lastZoomLevel = 1;
    bool panEnded = false;

    // The recognisers, made on the first frame.
    std::shared_ptr<host::ScaleGestureRecognizer> scaleGesture;
    std::shared_ptr<host::PanGestureRecognizer> panGesture;
    std::shared_ptr<host::TapGestureRecognizer> tapGestureRecognizer;
    std::shared_ptr<host::TapGestureRecognizer> singleTapGesture;
    std::shared_ptr<host::LongPressGestureRecognizer> longPressGesture;

    // The steps run for each recogniser's updates; tests may call them with a recogniser they drive.
    void ScaleGestureUpdated(host::GestureRecognizer& gesture);
    void PanGestureUpdated(host::GestureRecognizer& gesture);
    void DoubleTapUpdated(host::GestureRecognizer& gesture);
    void ClickGestureUpdated(host::GestureRecognizer& gesture);
    void Reset();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    IPageSwipeControl* Swipe() const;
    static void ClampPosition();
    static void Raise();
    host::EventToken resetToken_;
};

} // namespace Wendle::Engine
