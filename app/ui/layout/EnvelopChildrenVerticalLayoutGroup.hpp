#pragma once
#include "ui/layout/LayoutGroup.hpp"

namespace Orlind::App::Layout {

// A group as tall as its tallest child's preferred height; it leaves its width and its children alone.
class EnvelopChildrenVerticalLayoutGroup : public host::LayoutGroup {
public:
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;
};

} // namespace Orlind::App::Layout
