#pragma once
#include "ui/layout/LayoutGroup.hpp"

namespace host {

// Children in one row or column with `spacing` between them. Along the group's axis the children share
// the space: each gets its minimum size, then up to its preferred size in proportion to the room, then
// room beyond the preferred total goes to flexible children by their flexible sizes (without any, the
// row is placed by the child alignment). Across the axis each child fills the inner size within its
// minimum and (when not flexible) preferred size. A child whose size is not controlled keeps its own
// size and is aligned within its slot; the force-expand flags make every child flexible on that axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSize {
        float min, preferred, flexible;
    };
    ChildSize ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand) const;
    // The children's sizes from the input pass, reused by the placement of the same axis.
    std::vector<ChildSize> sizes_[2];
};

} // namespace host
