#pragma once
#include "app/ui/scrolling/RondelScrollRect.hpp"
#include "event/Event.hpp"

namespace Orlind::App::Scrolling {

// The recycling scroll view along x (the details screen's screenshots). A drag across its direction goes to
// `parentScrollRect` (the page's vertical scroll view); a turn of the device ends a running drag, and the
// snap settles on the present target for the new size.
class RondelHorizontalScrollRect : public RondelScrollRect {
public:
    host::Ref<host::ScrollRect> parentScrollRect;
    bool routeToParent = false;

    RondelHorizontalScrollRect() { directionSign = 1; }

    void Fields(host::FieldVisitor& v) override;

    void OnInitializePotentialDrag(host::PointerEventData& data) override;
    void OnBeginDrag(host::PointerEventData& data) override;
    void OnDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;

protected:
    float GetSize(host::RectTransform& cell) override;
    float GetDimension(host::Vector2 vector) const override { return vector.x; }
    host::Vector2 GetVector(float value) const override { return {value, 0}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OrientationChanged();

    host::EventToken orientationToken_;
    bool subscribed_ = false;
};

} // namespace Orlind::App::Scrolling
