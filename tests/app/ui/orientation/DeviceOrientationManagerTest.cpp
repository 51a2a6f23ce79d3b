// Rotation of the interface behind the curtain, within the allowed orientations, with the settle rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../platform/HostTestComponents.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/widgets/Image.hpp"

using host::DeviceOrientation;
using host::ScreenOrientation;
using Orlind::App::Orientation::DeviceOrientationManager;
using Orlind::App::Screens::Transition;
using Simplified = Orlind::App::Utility::SimplifiedScreenOrientation;

namespace {

// Shared set-up for the rotation tests: a simulated phone, a curtain image and the manager.
// Orientation events are collected in `raised` as plain words, so a test can compare their order
// and number.
class Rotation : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host::Device::SetScreen(1080, 1920);
        host::Device::SetDpi(440); // a phone
        host::Device::SetOrientation(DeviceOrientation::Portrait);
        // Subscribing before Build() matters, because the manager raises its first event while the
        // scene is being built and the tests expect to find it.
        token = DeviceOrientationManager::ScreenOrientationChanged.Subscribe(
            [this](Simplified o) { raised.push_back(o == Simplified::Landscape ? "Landscape" : "Portrait"); });
    }
    void Build() {
        host::SceneBuilder b("Interface");
        events = &b.Add<host::EventSystem>(b.Object("EventSystem"));
        auto& curtainObject = b.Object("Curtain");
        auto& image = b.Add<host::Image>(curtainObject);
        curtain = &b.Add<Transition>(curtainObject);
        curtain->image = host::Ref<host::Image>(&image);
        manager = &b.Add<DeviceOrientationManager>(b.Object("Orientation"));
        manager->transition = host::Ref<Transition>(curtain);
        // All four directions are allowed, so when a phone refuses to turn upside down, the reason
        // is the device and not these flags.
        manager->autorotatePortrait = manager->autorotateLandscapeLeft = manager->autorotateLandscapeRight = true;
        manager->autorotatePortraitUpsideDown = true;
        b.Build();
        DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::AutoRotation);
    }
    // Steps until a rotation starts (within a few polls) and until it has ended; the seconds it took, or -1
    // when none started.
    double RotateToEnd() {
        // When a rotation is already under way this returns at once, so the helper can also finish
        // one that a test started itself. The clock is read after the step that began the
        // rotation, so callers allow a tolerance.
        if (!runtime->StepUntil([this] { return manager->IsInTransition(); }, 10))
            return -1;
        const double start = host::Clock::Time();
        runtime->StepUntil([this] { return !manager->IsInTransition(); });
        return host::Clock::Time() - start;
    }

    std::vector<std::string> raised;
    host::EventToken token;
    host::EventSystem* events = nullptr;
    Transition* curtain = nullptr;
    DeviceOrientationManager* manager = nullptr;
};

TEST_F(Rotation, StartsInPortraitAndPollsOnlyAfterTheInitialWait) {
    Build();
    EXPECT_EQ(raised, std::vector<std::string>{"Portrait"});
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), ScreenOrientation::Portrait);
    host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    // The initial wait is 5 seconds. At 4.9 the turned device has no effect yet, and at 5.1 the
    // first poll has seen it, which is why the other tests step 5.1 seconds before turning the
    // device.
    runtime->StepSeconds(4.9);
    EXPECT_FALSE(manager->IsInTransition());
    runtime->StepSeconds(0.2);
    ASSERT_TRUE(manager->IsInTransition());
    EXPECT_FALSE(events->Enabled()); // the curtain rises and input stops
    RotateToEnd();
    EXPECT_EQ(raised, (std::vector<std::string>{"Portrait", "Landscape"}));
    // The screen started 1080 wide. A width of 1920 shows that the device really turned and that
    // more than the event was raised.
    EXPECT_EQ(host::Device::ScreenWidth(), 1920);
    EXPECT_EQ(DeviceOrientationManager::GetScreenOrientation(), Simplified::Landscape);
    EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
    EXPECT_TRUE(events->Enabled());
}

TEST_F(Rotation, SettlesOnTheWidthChangeOrAfterTheSameShapeWait) {
    Build();
    runtime->StepSeconds(5.1);
    host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    const double toLandscape = RotateToEnd();
    // Two fades of 0.25 s and a frame or two for the width to change.
    EXPECT_GT(toLandscape, 0.5);
    // The upper limit of 0.6 s lies below the 0.7 s that the fixed 0.2 s wait would give, so
    // passing proves that the width change ended the settling.
    EXPECT_LT(toLandscape, 0.25 + 0.25 + 0.1);
    // Left to right keeps the landscape shape, so no width change can end the wait. The fixed 0.2
    // s applies instead, between two fades of 0.25 s: 0.7 s in all.
    host::Device::SetOrientation(DeviceOrientation::LandscapeRight);
    host::LogCapture log;
    const double sameShape = RotateToEnd();
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Waiting for .2 secs"));
    EXPECT_NEAR(sameShape, 0.25 + 0.2 + 0.25, 0.1);
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), ScreenOrientation::LandscapeRight);
    // The second Landscape shows that the event follows each finished rotation, even when the
    // simplified orientation stays the same.
    EXPECT_EQ(raised, (std::vector<std::string>{"Portrait", "Landscape", "Landscape"}));
}

TEST_F(Rotation, AWidthThatNeverChangesEndsTheWaitAfterTheBound) {
    Build();
    runtime->StepSeconds(5.1);
    host::Device::SetScreen(1920, 1080); // already landscape-shaped: the rotation changes no width
    host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    // From portrait to landscape the manager waits for a new width, but the screen is already 1920
    // wide. The wait gives up after 1.5 s, so the whole rotation takes 2 s and the curtain does
    // not stay down for good.
    EXPECT_NEAR(RotateToEnd(), 0.25 + 1.5 + 0.25, 0.1);
}

TEST_F(Rotation, OnlyTabletsTurnUpsideDownAndAFlatDeviceNeverRotates) {
    struct Case {
        DeviceOrientation held;
        float dpi;
        ScreenOrientation expected;
    };
    for (Case c : {Case{DeviceOrientation::FaceUp, 440, ScreenOrientation::Portrait},
                   Case{DeviceOrientation::PortraitUpsideDown, 440, ScreenOrientation::Portrait},
                   Case{DeviceOrientation::PortraitUpsideDown, 150, ScreenOrientation::PortraitUpsideDown}}) {
        // Each case needs a manager that starts in portrait. SetUp() also puts the density back to
        // 440, so the case's own value is set after it and before Build().
        TearDown();
        SetUp();
        // The same 1080 x 1920 pixels have a diagonal of about 5 inches at 440 dpi and about 14.7
        // inches at 150, which makes the last case a tablet.
        host::Device::SetDpi(c.dpi);
        Build();
        runtime->StepSeconds(5.1);
        host::Device::SetOrientation(c.held);
        const bool rotates = c.expected != ScreenOrientation::Portrait;
        // RotateToEnd() gives -1 when nothing starts, so "greater than 0" tells a finished
        // rotation from none.
        EXPECT_EQ(RotateToEnd() > 0, rotates);
        EXPECT_EQ(DeviceOrientationManager::LastKnownValidScreenOrientation(), c.expected)
            << host::EnumToString(c.held) << " at " << c.dpi << " dpi";
    }
}

TEST_F(Rotation, FixedOrientationsApplyAtOnceAndWinOverARotationUnderWay) {
    Build();
    raised.clear();
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(raised.empty());
    // A fixed orientation skips the curtain. The event and the new screen orientation are there as
    // soon as the call returns, with no step in between.
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(raised, std::vector<std::string>{"Landscape"});
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(manager->IsInTransition());

    // A fixed orientation set while a rotation waits to settle: the end of the rotation names what was applied.
    host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::AutoRotation);
    runtime->StepSeconds(5.1);
    host::Device::SetOrientation(DeviceOrientation::LandscapeRight);
    ASSERT_TRUE(runtime->StepUntil([this] { return manager->IsInTransition(); }, 10));
    // The fade ends at 0.25 s and the settling at 0.45 s, so 0.35 s falls between them, when the
    // rotation's own target has already been applied.
    runtime->StepSeconds(0.35); // opaque, settling for 0.2 s
    raised.clear();
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::Portrait);
    runtime->StepUntil([this] { return !manager->IsInTransition(); });
    // The first Portrait comes from the fixed orientation itself and the second from the end of
    // the rotation. Had the rotation reported its own target, the second would be Landscape.
    EXPECT_EQ(raised, (std::vector<std::string>{"Portrait", "Portrait"}));
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), ScreenOrientation::Portrait);

    // One set while the curtain rises: the rotation does not apply its own target over it.
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::AutoRotation);
    // The manager is already polling, so the initial wait is not repeated here. The device is held
    // in landscape while the screen is in portrait, which starts the next rotation.
    host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(runtime->StepUntil([this] { return manager->IsInTransition(); }, 10));
    raised.clear();
    DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation::PortraitUpsideDown);
    runtime->StepUntil([this] { return !manager->IsInTransition(); });
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(DeviceOrientationManager::GetScreenOrientation(), Simplified::Portrait);
    // Upside down counts as Portrait in the simplified form. The number of events is left open;
    // what matters is that Landscape is not among them.
    for (auto& r : raised)
        EXPECT_EQ(r, "Portrait");
}

TEST_F(Rotation, DisablingTheManagerDuringARotationStillLiftsTheCurtain) {
    struct Case {
        const char* when;
        double after; // seconds into the rotation
        ScreenOrientation applied;
        std::vector<std::string> raised;
    };
    for (const Case& c : {Case{"while the curtain rises", 0.1, ScreenOrientation::Portrait, {}},
                          Case{"while it settles", 0.5, ScreenOrientation::LandscapeLeft, {"Landscape"}}}) {
        SCOPED_TRACE(c.when);
        host::Device::SetOrientation(DeviceOrientation::Portrait);
        Build();
        runtime->StepSeconds(5.1);
        host::Device::SetScreen(1920, 1080); // no width change: the settle waits its whole bound
        host::Device::SetOrientation(DeviceOrientation::LandscapeLeft);
        ASSERT_TRUE(runtime->StepUntil([this] { return manager->IsInTransition(); }, 10));
        // At 0.1 s the 0.25 s fade is still running and nothing has been applied. At 0.5 s the new
        // orientation is in place and the settling would go on until 1.75 s.
        runtime->StepSeconds(c.after);
        // Clearing right before the manager is disabled means that the Landscape expected in the
        // second case is raised by the shutdown, not earlier in the rotation.
        raised.clear();
        manager->SetEnabled(false);
        // Half a second covers the 0.25 s fade but not the rest of the 1.5 s settling, so the
        // curtain must lift without waiting for it.
        runtime->StepSeconds(0.5);
        EXPECT_FALSE(manager->IsInTransition());
        EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
        EXPECT_TRUE(events->Enabled());
        EXPECT_EQ(host::Device::CurrentScreenOrientation(), c.applied);
        EXPECT_EQ(raised, c.raised);
        // The manager keeps static state that outlives its scene. The next pass therefore unloads
        // the scene, steps once to let it go, resets that state and subscribes again before
        // building.
        host::SceneManager::UnloadSceneAsync("Interface");
        runtime->Step();
        DeviceOrientationManager::Reset();
        token = DeviceOrientationManager::ScreenOrientationChanged.Subscribe(
            [this](Simplified o) { raised.push_back(o == Simplified::Landscape ? "Landscape" : "Portrait"); });
    }
}

} // namespace
