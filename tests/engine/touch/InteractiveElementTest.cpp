#include "engine/nodes/device/InteractiveElement.hpp"
#include "TouchFixture.hpp"
#include "engine/analytics/ClickInteractiveEvent.hpp"
#include "engine/nodes/device/TouchInputSwitchAction.hpp"
#include "engine/session/BookSession.hpp"

using namespace Wendle::Engine;
using host::Vector2;

namespace TouchTests {
namespace {

class InteractiveElementTest : public TouchFixture {
protected:
    // A "Touch Input" node on `object` whose chains mark "NAME down" and "NAME up".
    InteractiveElement& TouchInput(host::SceneObject& object, const std::string& name) {
        auto& element = page->Add<InteractiveElement>(object);
        element.label = name;
        auto& down = page->Add<Mark>(object);
        down.label = name + " down";
        auto& up = page->Add<Mark>(object);
        up.label = name + " up";
        element.onTouchDown = &down;
        element.onTouchUp = &up;
        return element;
    }
    const Analytics::ClickInteractiveEvent& LastClick() {
        return dynamic_cast<const Analytics::ClickInteractiveEvent&>(*sink->events.back());
    }
};

TEST_F(InteractiveElementTest, ATouchRunsBothChainsAndEveryReleaseIsReported) {
    auto& sign = Touchable("Signpost", {2, 1});
    TouchInput(sign, "sign");
    page->Build();
    Down({2, 1});
    runtime->StepFrames(30);
    Up({2.5f, 1});
    EXPECT_EQ(Journaled(), "run sign down ClickInteractiveEvent run sign up");
    EXPECT_EQ(LastClick().ElementName, "Signpost");
    EXPECT_EQ(LastClick().Position(), Screen({2, 1})); // where the press was
    EXPECT_NEAR(LastClick().Seconds, 31 / 60.0, 1e-4);
    EXPECT_EQ(LastClick().PageNumber, -1); // a book without a multipage manager

    // A press while a page turns starts nothing, yet is recorded, and its release is reported.
    blocker->allowed = false;
    runtime->StepFrames(10);
    Tap({1.5f, 0.5f});
    EXPECT_EQ(Journaled(), "ClickInteractiveEvent");
    EXPECT_EQ(LastClick().Position(), Screen({1.5f, 0.5f}));
    EXPECT_NEAR(LastClick().Seconds, 1 / 60.0, 1e-4);

    // A press taken before the block gets its release.
    blocker->allowed = true;
    Down({2, 1});
    BookSession::interactionIsDisabled = true;
    Up({2, 1});
    EXPECT_EQ(Journaled(), "run sign down ClickInteractiveEvent run sign up");
}

TEST_F(InteractiveElementTest, TouchInputIsSwitchedByLabelOneFrameAfterTheActionRuns) {
    auto& sign = Touchable("Signpost", {0, 0});
    TouchInput(sign, "left");
    TouchInput(sign, "right");
    auto& off = page->Add<DisableTouchInputAction>(sign);
    off.filterOnLabel = "left";
    auto& next = page->Add<Mark>(sign);
    next.label = "after off";
    off.andThen = &next;
    auto& on = page->Add<EnableTouchInputAction>(sign);
    auto& offAll = page->Add<DisableTouchInputAction>(sign);
    offAll.filterOnLabel = "  ";
    page->Build();
    EXPECT_EQ(off.ToString(), "Disable touch input with label \"left\"");
    EXPECT_EQ(offAll.ToString(), "Disable touch input on this layer");
    EXPECT_EQ(on.ToString(), "Enable touch input on this layer");
    EXPECT_EQ(off.GetMinimumVersion(), BookMetadata::EngineVersion(0, 19));
    EXPECT_EQ(on.GetMinimumVersion(), BookMetadata::EngineVersion(0, 0));

    ActionExtensions::Do(&off, nullptr);
    EXPECT_EQ(Journaled(), "run after off"); // the chain goes on at once
    Down({0, 0});                            // the switch takes effect a frame later
    EXPECT_EQ(Journaled(), "run left down run right down");
    // The node switched off while pressed hears no more of that touch; the other runs as ever.
    Up({0, 0});
    EXPECT_EQ(Journaled(), "ClickInteractiveEvent run right up");
    Tap({0, 0});
    EXPECT_EQ(Journaled(), "run right down ClickInteractiveEvent run right up");

    ActionExtensions::Do(&offAll, nullptr);
    runtime->Step();
    Tap({0, 0});
    EXPECT_EQ(Journaled(), "");
    ActionExtensions::Do(&on, nullptr);
    runtime->Step();
    Tap({0, 0});
    EXPECT_EQ(Journaled(),
              "run left down run right down ClickInteractiveEvent run left up ClickInteractiveEvent run right up");
}

} // namespace
} // namespace TouchTests
