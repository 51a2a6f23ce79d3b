/*
 * Places the children evenly on a circle during the vertical input pass; both SetLayout methods
 * are empty, so nothing later moves them. An empty group skips the loop and with it the division
 * by n.
 */
#include "app/ui/layout/CircleLayoutGroup.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(CircleLayoutGroup, "CircleLayoutGroup");

void CircleLayoutGroup::Fields(host::FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("offset", offset);
    v.Field("objectRadius", objectRadius);
}

void CircleLayoutGroup::Awake() {
    const std::string owner = "CircleLayoutGroup on '" + GetObject().Name() + "'";
    host::ui::CheckField(offset, 0, owner, "offset");
    host::ui::CheckField(objectRadius, 2, owner, "objectRadius");
}

void CircleLayoutGroup::CalculateLayoutInputVertical() {
    host::Vector2 size = OwnRect().Size();
    // A 100 by 60 group with objectRadius 2 gets radius 28. An objectRadius above half the shorter
    // side gives 0, which puts all children at the centre.
    radius = std::max(std::min(size.x, size.y) / 2 - objectRadius, 0.0f);
    auto children = RectChildren();
    const double n = static_cast<double>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        // With 4 children and offset 0 the angles are 360, 270, 180 and 90 degrees.
        double degrees = (1.0 - static_cast<double>(i) / n) * 360.0 + offset;
        double a = degrees * std::numbers::pi / 180.0;
        auto& o = children[i]->GetObject();
        o.SetLocalPosition({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), 0});
    }
}

} // namespace Orlind::App::Layout
