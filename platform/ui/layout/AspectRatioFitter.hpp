#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

class RectTransform;

// Keeps its rect at `aspectRatio` (width / height): one side follows the other, or the rect is fitted
// inside (or made to envelop) its parent's rectangle, centred.
class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    static constexpr float kMinRatio = 0.001f, kMaxRatio = 1000.0f;

    void Fields(FieldVisitor& v) override;

    AspectMode Mode() const { return aspectMode_; }
    float AspectRatio() const { return aspectRatio_; }
    // Clamped into 0.001..1000; a value that is not a number is refused.
    void SetAspectRatio(float ratio);

    // The side that follows the other is set in that side's pass; fitting to the parent in the first.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void SetDirty();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AspectMode aspectMode_ = AspectMode::None;
    float aspectRatio_ = 1;
    EventToken sizeToken_;
};

} // namespace host

HOST_ENUM_NAMES(host::AspectRatioFitter::AspectMode, {host::AspectRatioFitter::AspectMode::None, "None"},
                {host::AspectRatioFitter::AspectMode::WidthControlsHeight, "WidthControlsHeight"},
                {host::AspectRatioFitter::AspectMode::HeightControlsWidth, "HeightControlsWidth"},
                {host::AspectRatioFitter::AspectMode::FitInParent, "FitInParent"},
                {host::AspectRatioFitter::AspectMode::EnvelopeParent, "EnvelopeParent"});
