#pragma once
#include "math/Math.hpp"
#include "ui/layout/LayoutGroup.hpp"

namespace Orlind::App::Layout {

// Children in rows that wrap at the group's width, each at its preferred size, `spacing` apart.
class FlowLayoutGroup : public host::LayoutGroup {
public:
    void Fields(host::FieldVisitor& v) override;

    host::Vector2 spacing() const { return m_Spacing; }
    void SetSpacing(host::Vector2 s);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

protected:
    void Awake() override;

private:
    // The row walk both input passes share.
    void Measure();
    void Place(int axis);

    host::Vector2 m_Spacing{};
};

} // namespace Orlind::App::Layout
