// Layout variants by device class and orientation, and the targets that re-apply a variant's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../platform/HostTestComponents.hpp"
#include "app/ui/adaptive/ContentTargets.hpp"
#include "app/ui/adaptive/LayoutController.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "device/Device.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutElement.hpp"

using namespace Orlind::App::UI;
using Orlind::App::Orientation::DeviceOrientationManager;
using Orlind::App::Utility::DeviceType;
using Simplified = Orlind::App::Utility::SimplifiedScreenOrientation;

namespace {

// One list for all targets, kept for the whole process. SetUp empties it for each test, and a test
// that compares it empties it again before the updates it wants to see.
std::vector<std::string>& Updates() {
    static std::vector<std::string> updates;
    return updates;
}

// Records the order in which targets are updated.
class RecordingTarget : public host::Component, public ILayoutControllerTarget {
public:
    void ControllerUpdate() override { Updates().push_back(GetObject().Name()); }
};

// Builds small scenes in code and drives the layout components in them. Build is called by the
// tests that need the three variants; the others put together their own canvas and use only the
// runtime of the base class.
class Variants : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Updates().clear();
    }
    // Under a canvas: one variant for phones and one for tablets, each with a child holding targets.
    void Build() {
        host::SceneBuilder b("Variants");
        auto& canvas = b.Object("Canvas");
        b.Add<host::RectTransform>(canvas);
        b.Add<host::Canvas>(canvas);
        // Returns the content object, not the one with the controller. The tests ask whether the
        // content is active in the hierarchy, which also turns false when the variant above it is
        // switched off.
        auto variant = [&](const std::string& name, uint32_t flags) -> host::SceneObject& {
            auto& o = b.Object(name, &canvas);
            // Anchors from 0 to 1 with no size delta make the variant fill the canvas.
            b.Add<host::RectTransform>(o, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
            b.Add<LayoutController>(o).targets = flags;
            auto& content = b.Object(name + "Content", &o);
            b.Add<host::RectTransform>(content);
            b.Add<RecordingTarget>(b.Object(name + "First", &content));
            auto& second = b.Object(name + "Second", &content);
            b.Add<RecordingTarget>(second);
            // This target lies one level deeper than the other two, so an update that looked only
            // at the content's direct children would miss it.
            b.Add<RecordingTarget>(b.Object(name + "Nested", &second));
            return content;
        };
        // The flags are combined bits: the phone variant serves both orientations, while a tablet
        // has one variant for each.
        phone = &variant("Phone", LayoutController::PhonePortrait | LayoutController::PhoneLandscape);
        tabletPortrait = &variant("TabletPortrait", LayoutController::TabletPortrait);
        tabletLandscape = &variant("TabletLandscape", LayoutController::TabletLandscape);
        b.Build();
    }
    // Owned by the scene and null until Build has run.
    host::SceneObject* phone = nullptr;
    host::SceneObject* tabletPortrait = nullptr;
    host::SceneObject* tabletLandscape = nullptr;
};

TEST_F(Variants, ExactlyTheMatchingVariantShowsForEachCombination) {
    Build();
    // From the phone content up to its variant, then to the canvas, whose children are the three
    // objects with a LayoutController.
    auto* controllers = phone->Parent()->Parent();
    struct Case {
        Simplified orientation;
        DeviceType device;
        bool phoneShown, tabletPortraitShown, tabletLandscapeShown;
    } cases[] = {
        {Simplified::Portrait, DeviceType::Phone, true, false, false},
        {Simplified::Landscape, DeviceType::Phone, true, false, false},
        {Simplified::Portrait, DeviceType::Tablet, false, true, false},
        {Simplified::Landscape, DeviceType::Tablet, false, false, true},
    };
    for (const auto& c : cases) {
        // Drops what building the scene or the case before has recorded, so that the list holds
        // the updates of this case alone.
        Updates().clear();
        for (auto* child : controllers->Children())
            child->GetComponent<LayoutController>()->UpdateLayout(c.orientation, c.device);
        // The variants are not reset between cases, so each case also checks the switch from the
        // one before: from the second to the third, the phone variant has to go and the portrait
        // one has to come.
        EXPECT_EQ(phone->ActiveInHierarchy(), c.phoneShown);
        EXPECT_EQ(tabletPortrait->ActiveInHierarchy(), c.tabletPortraitShown);
        EXPECT_EQ(tabletLandscape->ActiveInHierarchy(), c.tabletLandscapeShown);
        // The shown variant's targets, in hierarchy order.
        const std::string shown = c.phoneShown ? "Phone" : c.tabletPortraitShown ? "TabletPortrait" : "TabletLandscape";
        // Comparing the whole list also proves that hidden variants update nothing. A tablet in
        // portrait gives TabletPortraitFirst, TabletPortraitSecond, TabletPortraitNested: a parent
        // comes before its child.
        EXPECT_EQ(Updates(), (std::vector<std::string>{shown + "First", shown + "Second", shown + "Nested"}));
    }
}

TEST_F(Variants, AnOrientationChangeSwitchesTheVariantsOfATablet) {
    // Screen and dpi are set before the scene is built, as the variants choose by them when they
    // come up. The diagonal is 2560 pixels, which at 264 dpi is about 9.7 inches.
    host::Device::SetScreen(1536, 2048);
    host::Device::SetDpi(264); // a tablet
    DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::Portrait);
    Build();
    EXPECT_TRUE(tabletPortrait->ActiveInHierarchy());
    EXPECT_FALSE(tabletLandscape->ActiveInHierarchy());
    // Only the event is raised and the screen keeps its portrait size, so the variants have to
    // take the orientation from the event.
    DeviceOrientationManager::ScreenOrientationChanged.Raise(Simplified::Landscape);
    EXPECT_FALSE(tabletPortrait->ActiveInHierarchy());
    EXPECT_TRUE(tabletLandscape->ActiveInHierarchy());
    EXPECT_FALSE(phone->ActiveInHierarchy());
}

TEST_F(Variants, SharedContentMovesIntoTheVariantInReverseListOrder) {
    host::SceneBuilder b("Shared");
    auto& canvas = b.Object("Canvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    auto& shared = b.Object("Shared", &canvas);
    auto& a = b.Add<host::RectTransform>(b.Object("Cover", &shared));
    auto& c = b.Add<host::RectTransform>(b.Object("Caption", &shared));
    auto& single = b.Add<host::RectTransform>(b.Object("Badge", &shared));
    auto& variant = b.Object("Variant", &canvas);
    b.Add<host::RectTransform>(variant);
    b.Add<host::RectTransform>(b.Object("Own", &variant));
    auto& controller = b.Add<ContentChildController>(variant);
    // The result reads as if each entry were put in front in turn: Cover before Own, then Caption
    // before Cover. That is why the list comes out reversed.
    controller.childRectTransformList = {host::Ref<host::RectTransform>(&a), host::Ref<host::RectTransform>(&c)};
    controller.childRectTransform = host::Ref<host::RectTransform>(&single);
    // Sends the single Badge behind Own, while the entries of the list still go to the front.
    controller.setAsLastSibling = true;
    b.Build();
    runtime->Step();
    std::vector<std::string> names;
    for (auto* child : variant.Children())
        names.push_back(child->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Caption", "Cover", "Own", "Badge"}));
    // Again: already its children, nothing moves.
    controller.ControllerUpdate();
    // A second update must neither add children nor reorder them; moving Cover to the front again
    // would show in the first name.
    EXPECT_EQ(variant.Children().size(), 4u);
    EXPECT_EQ(variant.Children().front()->Name(), "Caption");
}

TEST_F(Variants, TextControllerAppliesItsSettingsOrHidesTheLabel) {
    host::SceneBuilder b("Text");
    auto& canvas = b.Object("Canvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    auto& labelObject = b.Object("Title", &canvas);
    b.Add<host::RectTransform>(labelObject);
    auto& label = b.Add<host::RichTextLabel>(labelObject);
    // The controller sits on an object beside the label, so hiding the label leaves the
    // controller's own object active and able to show it again.
    auto& style = b.Add<ContentTextController>(b.Object("Style", &canvas));
    style.targetText = host::Ref<host::RichTextLabel>(&label);
    // A font size of 0 without auto sizing is the setting that hides the label.
    style.fontSize = 0;
    style.enableAutoSizing = false;
    b.Build();
    runtime->Step();
    EXPECT_FALSE(labelObject.ActiveSelf());

    style.fontSize = 96;
    style.alignment = host::TextAlignmentOptions::Center;
    style.lineSpacing = 4;
    // Called directly, without a frame in between: the one call has to show the label again and
    // apply all three settings.
    style.ControllerUpdate();
    EXPECT_TRUE(labelObject.ActiveSelf());
    EXPECT_EQ(label.fontSize, 96);
    EXPECT_EQ(label.alignment, host::TextAlignmentOptions::Center);
    EXPECT_EQ(label.lineSpacing, 4);
}

TEST_F(Variants, AdaptersFollowTheirTargets) {
    host::SceneBuilder b("Adapters");
    auto& canvas = b.Object("Canvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    auto& targetObject = b.Object("Target", &canvas);
    auto& targetRect = b.Add<host::RectTransform>(targetObject);
    auto& targetElement = b.Add<host::LayoutElement>(targetObject);
    // Three different numbers, so that each size checked below tells which property of the target
    // it came from.
    targetElement.SetPreferredWidth(300);
    targetElement.SetPreferredHeight(120);
    targetElement.SetMinHeight(40);

    auto& adapterObject = b.Object("Adapter", &canvas);
    b.Add<host::RectTransform>(adapterObject);
    auto& adapter = b.Add<ContentLayoutElementAdapter>(adapterObject);
    adapter.setTargetRectTransform(&targetRect);
    // Crosses the axes on purpose: the adapter's preferred height comes from the target's
    // preferred width, so 300 is expected and not 120. No mode is set for the minimum height,
    // which simply follows the target's 40.
    adapter.setPreferredHeight(ContentLayoutElementAdapter::FitMode::PreferredWidth);

    auto& rectObject = b.Object("Fitted", &canvas);
    // Starts at 10 by 10, a size that none of the target's values would give, so any fitting
    // shows.
    auto& fittedRect = b.Add<host::RectTransform>(rectObject, {{"sizeDelta", {10, 10}}});
    auto& rectAdapter = b.Add<ContentRectAdapter>(rectObject);
    rectAdapter.targetRectTransform = host::Ref<host::RectTransform>(&targetRect);
    rectAdapter.setHorizontalFit(ContentRectAdapter::FitMode::PreferredSize);
    // The two axes use different modes: the width takes the preferred 300, the height the minimum
    // 40.
    rectAdapter.setVerticalFit(ContentRectAdapter::FitMode::MinSize);

    auto& elementObject = b.Object("FittedElement", &canvas);
    auto& elementRect = b.Add<host::RectTransform>(elementObject, {{"sizeDelta", {10, 10}}});
    // With a layout element of its own on the object, the fitted height goes to that element as
    // its preferred height of 120.
    auto& ownElement = b.Add<host::LayoutElement>(elementObject);
    auto& elementAdapter = b.Add<ContentRectAdapter>(elementObject);
    elementAdapter.targetRectTransform = host::Ref<host::RectTransform>(&targetRect);
    elementAdapter.setVerticalFit(ContentRectAdapter::FitMode::PreferredSize);
    b.Build();
    runtime->StepFrames(2);

    EXPECT_FLOAT_EQ(adapter.PreferredHeight(), 300);
    EXPECT_FLOAT_EQ(adapter.MinHeight(), 40);
    EXPECT_FLOAT_EQ(fittedRect.Size().x, 300);
    EXPECT_FLOAT_EQ(fittedRect.Size().y, 40);
    EXPECT_FLOAT_EQ(ownElement.PreferredHeight(), 120);
    EXPECT_FLOAT_EQ(elementRect.Size().y, 10); // the layout element takes the size, not the rect

    targetElement.SetPreferredWidth(360);
    runtime->StepFrames(2);
    // The layout element adapter gives the new width without being told, while the rect is fitted
    // again by an explicit call below.
    EXPECT_FLOAT_EQ(adapter.PreferredHeight(), 360);
    rectAdapter.Adapt();
    EXPECT_FLOAT_EQ(fittedRect.Size().x, 360);

    // Without a target layout element every size is 0.
    adapter.setTargetRectTransform(nullptr);
    // Clearing the target takes effect at once, with no frame stepped before the sizes are read.
    EXPECT_FLOAT_EQ(adapter.PreferredHeight(), 0);
    EXPECT_FLOAT_EQ(adapter.MinWidth(), 0);
}

} // namespace
