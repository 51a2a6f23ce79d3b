/*
 * Sets a sample cell's label, object name and preferred width from its index alone, so a reused
 * cell gets the same result for the same index.
 */
#include "app/ui/scrolling/ScrollIndexCallback2.hpp"

#include <cstdlib>
#include <string>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(ScrollIndexCallback2, "ScrollIndexCallback2");

void ScrollIndexCallback2::Fields(host::FieldVisitor& v) {
    v.Field("text", text);
}

void ScrollIndexCallback2::ScrollCellIndex(int index) {
    const std::string name = "Cell " + std::to_string(index);
    if (auto* label = text.Get())
        label->SetText(name);
    GetObject().SetName(name);
    // |index| mod 3 without the overflow of the smallest int's magnitude.
    const int entry = static_cast<int>(std::abs(index % 3));
    // Index 4 gives entry 1 and width 150; index -5 leaves the remainder -2, so entry 2 and width
    // 50. Without a layout element no width is set.
    if (auto* element = GetObject().GetComponent<host::LayoutElement>())
        element->SetPreferredWidth(randomWidths[static_cast<size_t>(entry)]);
}

} // namespace Orlind::App::Scrolling
