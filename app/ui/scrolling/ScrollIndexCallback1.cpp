/*
 * Fills a sample cell from its index alone: a text for the label and a hue for the picture, each
 * skipped when its reference is empty.
 */
#include "app/ui/scrolling/ScrollIndexCallback1.hpp"

#include <cmath>
#include <string>

#include "registry/ComponentRegistry.hpp"
#include "ui/Graphic.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(ScrollIndexCallback1, "ScrollIndexCallback1");

namespace {
// The fully saturated, fully bright colour of hue `h` (0 to 1, one turn of the rainbow).
host::Color Rainbow(float h) {
    // Rounding down wraps negative hues too: -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float x = h * 6;
    // The remainder matters when a tiny negative hue rounds to exactly 1 above: x is then 6, which
    // must count as sector 0.
    const int sector = static_cast<int>(x) % 6;
    const float f = x - std::floor(x);
    switch (sector) {
    case 0:
        return {1, f, 0, 1};
    case 1:
        return {1 - f, 1, 0, 1};
    case 2:
        return {0, 1, f, 1};
    case 3:
        return {0, 1 - f, 1, 1};
    case 4:
        return {f, 0, 1, 1};
    default:
        return {1, 0, 1 - f, 1};
    }
}
} // namespace

void ScrollIndexCallback1::Fields(host::FieldVisitor& v) {
    v.Field("image", image);
    v.Field("text", text);
}

void ScrollIndexCallback1::ScrollCellIndex(int index) {
    const std::string name = "Cell " + std::to_string(index);
    if (auto* label = text.Get())
        label->SetText(name);
    // Index 60 gives 1.2, wrapped to hue 0.2; x is then 1.2, so sector 1 with f 0.2 yields the
    // colour {0.8, 1, 0, 1}.
    if (auto* picture = image.Get())
        picture->SetColor(Rainbow(static_cast<float>(index) / 50.0f));
}

} // namespace Orlind::App::Scrolling
