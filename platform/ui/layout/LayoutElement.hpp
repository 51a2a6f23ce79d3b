#pragma once
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

// Sizes set by hand for the group that arranges this object; -1 leaves a size to other elements.
// With `ignoreLayout` the parent's group leaves the object where it is.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    void Fields(FieldVisitor& v) override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return layoutPriority_; }
    bool IgnoreLayout() const override { return ignoreLayout_; }

    // Each setter marks the layout for rebuild when the value changes.
    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }

protected:
    void Awake() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float v);
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1,
          flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

} // namespace host
