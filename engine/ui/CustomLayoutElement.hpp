#pragma once
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutElement.hpp"

namespace Wendle::Engine {

// A layout element whose preferred height follows its width: width (size delta x) times `aspectRatio`,
// taken each time the height is read; with `aspectRatio` -1 or below it is the stored preferred height.
class CustomLayoutElement : public host::LayoutElement {
public:
    float aspectRatio = -1;

    void Fields(host::FieldVisitor& v) override;
    float PreferredHeight() const override;

protected:
    void Awake() override;
};

// A layout element whose preferred height is, at each vertical layout pass, the preferred height of the
// rich-text label on its object (its text laid out in its width).
class TextPreferredSize : public host::LayoutElement {
public:
    void CalculateLayoutInputVertical() override;
};

// Marks a child of a paged layout group that starts a new page.
class ForcePageBreak : public host::Component {};

} // namespace Wendle::Engine
