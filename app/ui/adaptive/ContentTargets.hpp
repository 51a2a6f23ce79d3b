/*
 * Declares the components that a LayoutController refreshes when its variant comes up: one moves
 * content, two apply sprite and text settings, and two adapt sizes. Each does the same work from
 * Start and from ControllerUpdate, so the settings land on the first frame and again on a refresh.
 * The controller finds them by casting the components beneath it to ILayoutControllerTarget and
 * passes over those that are not active and enabled. The size adapters also join in the layout
 * system: one reports sizes as a layout element, the other fits its rectangle axis by axis.
 */
#pragma once
#include <memory>
#include <vector>

#include "app/ui/adaptive/LayoutController.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "render/Sprite.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutInterfaces.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::UI {

// Moves shared content into its variant: on its first frame and whenever its variant comes up.
class ContentChildController : public host::Component, public ILayoutControllerTarget {
public:
    bool setAsLastSibling = false;
    host::Ref<host::RectTransform> childRectTransform;
    std::vector<host::Ref<host::RectTransform>> childRectTransformList;

    void Fields(host::FieldVisitor& v) override;
    // Start calls the same method, so UpdateParent has to tolerate repeated calls. It can change
    // the hierarchy in the middle of a controller's update, which is why
    // LayoutController::UpdateLayout walks copied lists.
    void ControllerUpdate() override { UpdateParent(); }
    void UpdateParent();

protected:
    void Start() override { UpdateParent(); }
};

// Gives an image its variant's sprite.
class ContentImageController : public host::Component, public ILayoutControllerTarget {
public:
    host::Ref<host::Image> targetImage;
    std::shared_ptr<const host::Sprite> replacementSprite;

    void Fields(host::FieldVisitor& v) override;
    // Apply can run from Start and from a refresh close together when a variant first appears, so
    // it must give the same result each time.
    void ControllerUpdate() override { Apply(); }
    void Apply();

protected:
    void Start() override { Apply(); }
};

// Gives a label its variant's text settings; a size of 0 without auto-sizing hides the label.
class ContentTextController : public host::Component, public ILayoutControllerTarget {
public:
    host::Ref<host::RichTextLabel> targetText;
    float fontSize = 36;
    bool enableAutoSizing = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    host::TextAlignmentOptions alignment = host::TextAlignmentOptions::TopLeft;
    bool enableWordWrapping = true;
    host::TextOverflowModes overflowMode = host::TextOverflowModes::Overflow;
    float lineSpacing = 0;

    void Fields(host::FieldVisitor& v) override;
    void ControllerUpdate() override { Apply(); }
    void Apply();

protected:
    void Start() override { Apply(); }
};

// A layout element whose sizes are another element's: its minimum or preferred sizes, or (targeting its own
// element) its rectangle's width or height. It follows the target from one frame to the next.
class ContentLayoutElementAdapter : public host::Component,
                                    public host::ILayoutElement,
                                    public ILayoutControllerTarget {
public:
    // A mode added here also needs an entry in the name list at the end of the file, or it has no
    // name there.
    enum class FitMode {
        Unconstrained = 0,
        MinWidth = 1,
        MinHeight = 2,
        PreferredWidth = 3,
        PreferredHeight = 4,
        RectWidth = 5,
        RectHeight = 6
    };

    void Fields(host::FieldVisitor& v) override;

    host::RectTransform* targetRectTransform() const { return m_TargetRectTransform.Get(); }
    // A setter and not a public field, because the layout element cached below belongs to one
    // target and goes stale when the target changes.
    void setTargetRectTransform(host::RectTransform* target);
    FitMode minWidth() const { return m_MinWidth; }
    FitMode minHeight() const { return m_MinHeight; }
    FitMode preferredWidth() const { return m_PreferredWidth; }
    FitMode preferredHeight() const { return m_PreferredHeight; }
    // The setters hand their field to Set by reference, so all four modes change through one path.
    void setMinWidth(FitMode m) { Set(m_MinWidth, m); }
    void setMinHeight(FitMode m) { Set(m_MinHeight, m); }
    void setPreferredWidth(FitMode m) { Set(m_PreferredWidth, m); }
    void setPreferredHeight(FitMode m) { Set(m_PreferredHeight, m); }

    // Both passes stay empty because nothing is computed ahead: the size getters below ask Fitting
    // at the moment they are called.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // The mode need not match the getter. With m_MinWidth set to RectHeight, MinWidth() returns
    // Fitting(RectHeight), so a width can follow the target's height.
    float MinWidth() const override { return Fitting(m_MinWidth); }
    float PreferredWidth() const override { return Fitting(m_PreferredWidth); }
    // Fixed at -1, as is the flexible height: FitMode has no flexible mode, so these two are never
    // taken from the target.
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return Fitting(m_MinHeight); }
    float PreferredHeight() const override { return Fitting(m_PreferredHeight); }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 1; }

    // Unlike the sprite and text components, a refresh here writes no setting; it only marks the
    // layout dirty, and the sizes are read through the getters.
    void ControllerUpdate() override { SetDirty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { SetDirty(); }
    void Update() override;

private:
    void Set(FitMode& field, FitMode value);
    void SetDirty();
    // The first layout element on the target's object (found once per target), or nullptr.
    const host::ILayoutElement* TargetLayoutElement() const;
    float Fitting(FitMode mode) const;

    host::Ref<host::RectTransform> m_TargetRectTransform;
    // By default each size mirrors the same measure of the target.
    FitMode m_MinWidth = FitMode::MinWidth;
    FitMode m_MinHeight = FitMode::MinHeight;
    FitMode m_PreferredWidth = FitMode::PreferredWidth;
    FitMode m_PreferredHeight = FitMode::PreferredHeight;
    // Mutable because TargetLayoutElement() is const and still stores what it finds here.
    mutable host::Ref<host::Component> m_TargetLayoutElement;
    // Tells "not searched yet" from "searched and found nothing". The reference is empty in both
    // cases, so without this flag a target that has no layout element would be searched again on
    // each call.
    mutable bool targetLooked_ = false;
    float prevMinHeight = 0, prevPreferredHeight = 0, prevMinWidth = 0, prevPreferredWidth = 0;
    host::Vector2 prevRectSize{};
    host::EventToken sizeToken_;
};

// Sizes its element (or, with a layout element beside it, that element's sizes) to another element's
// minimum or preferred size, per axis.
class ContentRectAdapter : public host::Component, public host::ILayoutSelfController, public ILayoutControllerTarget {
public:
    // Separate from the other adapter's FitMode, and the numbers are not interchangeable: 2 is
    // PreferredSize here but MinHeight there. One mode serves either axis, because Fit is told the
    // axis separately.
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2, RectSize = 3 };
    host::Ref<host::RectTransform> targetRectTransform;

    void Fields(host::FieldVisitor& v) override;
    FitMode horizontalFit() const { return m_HorizontalFit; }
    FitMode verticalFit() const { return m_VerticalFit; }
    void setHorizontalFit(FitMode m);
    void setVerticalFit(FitMode m);

    void SetLayoutHorizontal() override;
    // Axis 1 is the vertical one.
    void SetLayoutVertical() override { Fit(1); }
    void ControllerUpdate() override { Adapt(); }
    void Adapt();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Adapt(); }

private:
    void Fit(int axis);
    void SetDirty();
    void Release();
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    host::DrivenProperties claims_ = host::DrivenProperties::None;
    host::EventToken sizeToken_;
};

} // namespace Orlind::App::UI

// Stands outside the namespace, hence the full qualification. The names equal the enumerators, so
// renaming a mode means changing its entry too.
HOST_ENUM_NAMES(Orlind::App::UI::ContentLayoutElementAdapter::FitMode,
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::Unconstrained, "Unconstrained"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::MinWidth, "MinWidth"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::MinHeight, "MinHeight"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::PreferredWidth, "PreferredWidth"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::PreferredHeight, "PreferredHeight"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::RectWidth, "RectWidth"},
                {Orlind::App::UI::ContentLayoutElementAdapter::FitMode::RectHeight, "RectHeight"});
// Both enums have an Unconstrained, but each list belongs to its own type, so a change to one enum
// leaves the other list alone.
HOST_ENUM_NAMES(Orlind::App::UI::ContentRectAdapter::FitMode,
                {Orlind::App::UI::ContentRectAdapter::FitMode::Unconstrained, "Unconstrained"},
                {Orlind::App::UI::ContentRectAdapter::FitMode::MinSize, "MinSize"},
                {Orlind::App::UI::ContentRectAdapter::FitMode::PreferredSize, "PreferredSize"},
                {Orlind::App::UI::ContentRectAdapter::FitMode::RectSize, "RectSize"});
