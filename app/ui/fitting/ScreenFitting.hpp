#pragma once
#include <vector>

#include "app/device/DeviceType.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "render/Sprite.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutInterfaces.hpp"
#include "ui/widgets/Image.hpp"

namespace Orlind::App::UI {

// Caps the element's width at its height times `maxAspectRatio` (and at its parent's width), one frame after
// it is enabled and after every change of orientation.
class AspectRatioRestriction : public host::Component {
public:
    float maxAspectRatio = 1;

    void Fields(host::FieldVisitor& v) override;
    // The width for a parent width and own height.
    static float CappedWidth(float parentWidth, float ownHeight, float maxAspectRatio);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Schedule();
    host::FrameTask UpdateNextFrame();
    host::Ref<host::RectTransform> rectTransform;
    host::Ref<host::RectTransform> parentRectTransform;
    host::EventToken orientationToken_;
};

// Sets the element's height from the heights (vertical size deltas) of other elements: their minimum, their
// maximum or their sum, and a layout element's minimum height beside it.
class ConstrainRectTransform : public host::Component, public host::ILayoutSelfController {
public:
    enum class ConstainMode { None = 0, Min = 1, Max = 2, Additive = 3 };

    std::vector<host::Ref<host::RectTransform>> controllerTransforms;

    void Fields(host::FieldVisitor& v) override;
    ConstainMode constrainHeightMode() const { return m_constrainHeightMode; }
    // Stores the mode and lays out again one frame later.
    void setConstrainHeightMode(ConstainMode mode);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::FrameTask RelayoutNextFrame();
    void MarkDirty();
    ConstainMode m_constrainHeightMode = ConstainMode::None;
    host::EventToken sizeToken_;
};

// Its object is shown only on the device class it names, decided whenever it is enabled. It is placed on a
// holder that stays active, since it sets the active state of the object it is on only while enabled.
class ShowObjectOnDevice : public host::Component {
public:
    Utility::DeviceType device = Utility::DeviceType::Phone;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

// Adapts its object once, on its first frame.
class AdaptationBase : public host::Component {
public:
    enum class SupportedOrientations { Single = 0, Dual = 1 };
    SupportedOrientations supportedOrientations = SupportedOrientations::Single;

    void Fields(host::FieldVisitor& v) override;
    virtual void Adapt() = 0;

protected:
    void Start() override { Adapt(); }
};

class AspectRatioAdaptation : public AdaptationBase {
public:
    void Adapt() override {}
    void Reset() {}
    // The longer screen side over the shorter (1 for a screen of no size).
    static float AspectRatio();
};

// The device mockup of the authoring-time safe-area simulator; never shown in the running app.
class MockupCanvas : public host::Component {
public:
    host::Ref<host::Image> mockupImage;

    void Fields(host::FieldVisitor& v) override;
    void Hide();
    void Show();
    void SetMockupSprite(std::shared_ptr<const host::Sprite> sprite, host::ScreenOrientation orientation, bool simulate,
                         bool flipped);
};

} // namespace Orlind::App::UI

HOST_ENUM_NAMES(Orlind::App::UI::ConstrainRectTransform::ConstainMode,
                {Orlind::App::UI::ConstrainRectTransform::ConstainMode::None, "None"},
                {Orlind::App::UI::ConstrainRectTransform::ConstainMode::Min, "Min"},
                {Orlind::App::UI::ConstrainRectTransform::ConstainMode::Max, "Max"},
                {Orlind::App::UI::ConstrainRectTransform::ConstainMode::Additive, "Additive"});
HOST_ENUM_NAMES(Orlind::App::UI::AdaptationBase::SupportedOrientations,
                {Orlind::App::UI::AdaptationBase::SupportedOrientations::Single, "Single"},
                {Orlind::App::UI::AdaptationBase::SupportedOrientations::Dual, "Dual"});
