#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {
class RectTransform;
}

namespace Orlind::App::Layout {

// A content size fitter that never grows its rect beyond its parent's: per axis, the smaller of the parent's
// size and the minimum or preferred size its layout elements report.
class TightContentSizeFitter : public host::Component, public host::ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    void Fields(host::FieldVisitor& v) override;

    FitMode HorizontalFit() const { return m_HorizontalFit; }
    FitMode VerticalFit() const { return m_VerticalFit; }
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
    void Claim();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    host::Ref<host::RectTransform> rect_, parentRect_;
    host::EventToken sizeToken_;
};

} // namespace Orlind::App::Layout

HOST_ENUM_NAMES(Orlind::App::Layout::TightContentSizeFitter::FitMode,
                {Orlind::App::Layout::TightContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                {Orlind::App::Layout::TightContentSizeFitter::FitMode::MinSize, "MinSize"},
                {Orlind::App::Layout::TightContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});
