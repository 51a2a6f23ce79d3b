#pragma once
#include <cstdint>
#include <vector>

#include "math/Math.hpp"

namespace host {

// A colour with 8 bits per component, as vertex streams carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    // Each component rounded to the nearest of 0..255.
    static Color32 From(const Color& c);
};

// One vertex of a graphic's mesh: its position in the rect's own space and its colour.
struct UIVertex {
    Vector3 position{};
    Color32 color{};
    bool operator==(const UIVertex&) const = default;
};

// A component beside a graphic that rewrites the graphic's vertex stream each time the graphic rebuilds it;
// the modifiers on the object run in their order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
};

} // namespace host
