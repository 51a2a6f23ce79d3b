#pragma once
#include "app/ui/scrolling/RondelScrollRect.hpp"

namespace Orlind::App::Scrolling {

// The recycling scroll view along y: the first cell at the top, later cells below it.
class RondelVerticalScrollRect : public RondelScrollRect {
public:
    RondelVerticalScrollRect() { directionSign = -1; }

protected:
    float GetSize(host::RectTransform& cell) override;
    float GetDimension(host::Vector2 vector) const override { return -vector.y; }
    host::Vector2 GetVector(float value) const override { return {0, -value}; }

    void Awake() override;
};

} // namespace Orlind::App::Scrolling
