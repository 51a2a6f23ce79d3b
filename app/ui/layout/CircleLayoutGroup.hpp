#pragma once
#include "ui/layout/LayoutGroup.hpp"

namespace Orlind::App::Layout {

// Children on a circle inside the group: child i of n at ((1 - i / n) * 360 + offset) degrees, the first on the
// right, going clockwise; the radius leaves `objectRadius` free at the edge. Children keep their sizes.
class CircleLayoutGroup : public host::LayoutGroup {
public:
    float offset = 0;
    float objectRadius = 2;
    float radius = 0;

    void Fields(host::FieldVisitor& v) override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    void Awake() override;
};

} // namespace Orlind::App::Layout
