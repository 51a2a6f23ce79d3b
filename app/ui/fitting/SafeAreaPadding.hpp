#pragma once
#include "app/ui/fitting/SafeArea.hpp"
#include "device/ScreenOrientation.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace Orlind::App::UI {

// Paddings of the four edges in canvas units: left, bottom, top, right.
struct EdgePaddings {
    float left = 0, bottom = 0, top = 0, right = 0;
    bool operator==(const EdgePaddings&) const = default;
};

// The safe area's covered margins as fractions: left, bottom, top, right.
EdgePaddings RelativeInsets(const host::Rect& safeAreaRelative);

// Insets the element (or, for the overflow, grows it) by paddings derived from the safe area: a layout
// controller of its own rect that claims its position and size. It lays out when the layout system asks,
// whenever its rect's size changed, and on a simulator update.
class SafeAreaLayoutBase : public host::Component, public host::ILayoutSelfController, public INotchSimulatorTarget {
public:
    float influence = 1;

    void SetLayoutHorizontal() override { LayOut(); }
    void SetLayoutVertical() override {}
    void SimulatorUpdate(host::Rect, const std::vector<host::Rect>&) override { LayOut(); }
    // Every defined mode locks its side.
    static bool LockSide(int mode) { return mode < 3; }

    // Sets the element's size delta and anchored position from paddings, keeping its depth.
    static void ApplyPaddings(host::RectTransform& rect, const EdgePaddings& p);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual EdgePaddings Paddings(float width, float height) const = 0;

private:
    void LayOut();
    host::RectTransform* Rect();
    host::Ref<host::RectTransform> rect_;
    host::EventToken sizeToken_;
};

// Keeps content inside the safe area. With `setLeftRightPaddingToZeroIfPhysicalButtom`, a `Safe` edge on the
// side of the device's bottom (landscape, where phones with a physical button keep their bar) gets no padding.
class SafeAreaPadding : public SafeAreaLayoutBase {
public:
    PerEdgeEvaluationModes portraitOrDefaultPaddings;
    bool setLeftRightPaddingToZeroIfPhysicalButtom = false;

    void Fields(host::FieldVisitor& v) override;

    // The paddings for a reference size, relative insets and the screen's orientation.
    static EdgePaddings Evaluate(const PerEdgeEvaluationModes& modes, const EdgePaddings& insets, float width,
                                 float height, float influence, bool zeroOnPhysicalButtonSide,
                                 host::ScreenOrientation orientation);

protected:
    EdgePaddings Paddings(float width, float height) const override;
};

// Lets a background reach under the covered margins: negative paddings that grow the element outward.
class SafeAreaOverflow : public SafeAreaLayoutBase {
public:
    PerEdgeOverflowModes portraitOrDefaultPaddings;

    void Fields(host::FieldVisitor& v) override;

    static EdgePaddings Evaluate(const PerEdgeOverflowModes& modes, const EdgePaddings& insets, float width,
                                 float height, float influence);

protected:
    EdgePaddings Paddings(float width, float height) const override;
};

} // namespace Orlind::App::UI
