#pragma once

namespace host {

class RectTransform;

// The combined sizes of the layout elements on a rect's object (enabled ones only): per property the
// value of the highest-priority element with an opinion, the largest among equal priorities; 0 without.
// The preferred size is never below the minimum size.
class LayoutUtility {
public:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    // All three along one axis, in one look at the object's elements.
    static Sizes GetSizes(const RectTransform& rect, int axis);
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
};

} // namespace host
