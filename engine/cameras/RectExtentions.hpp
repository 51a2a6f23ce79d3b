#pragma once
#include "math/Math.hpp"
#include "math/Rect.hpp"

// Corner and scaling helpers on rectangles; y grows downwards in the corner names, as on a screen.
struct RectExtentions {
    static host::Vector2 TopLeft(const host::Rect& r) { return {r.xMin(), r.yMin()}; }
    static host::Vector2 TopRight(const host::Rect& r) { return {r.xMax(), r.yMin()}; }
    static host::Vector2 BottomLeft(const host::Rect& r) { return {r.xMin(), r.yMax()}; }
    static host::Vector2 BottomRight(const host::Rect& r) { return {r.xMax(), r.yMax()}; }
    // Scales the rectangle about its centre.
    static host::Rect ScaleBy(const host::Rect& r, float scale) { return ScaleBy(r, scale, r.center()); }
    // Scales the rectangle's edges about `pivot`.
    static host::Rect ScaleBy(const host::Rect& r, float scale, host::Vector2 pivot) {
        float xMin = (r.xMin() - pivot.x) * scale + pivot.x, xMax = (r.xMax() - pivot.x) * scale + pivot.x;
        float yMin = (r.yMin() - pivot.y) * scale + pivot.y, yMax = (r.yMax() - pivot.y) * scale + pivot.y;
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
};
