#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

class RectTransform;

// Sizes its own rect to the minimum or preferred size that the layout elements on its object report,
// per axis, keeping the anchors.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    void Fields(FieldVisitor& v) override;

    FitMode HorizontalFit() const { return horizontalFit_; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void SetDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
    EventToken sizeToken_;
};

} // namespace host

HOST_ENUM_NAMES(host::ContentSizeFitter::FitMode, {host::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                {host::ContentSizeFitter::FitMode::MinSize, "MinSize"},
                {host::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});
