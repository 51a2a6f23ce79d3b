#pragma once
// The app's own interface and parental-gate scenes on a virtual clock of 1/64 s, with the app's packaged
// resources (terms, sprites) and a sink that keeps the analytics events' names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../platform/HostTestComponents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/popups/ErrorOverlay.hpp"
#include "app/popups/ParentGateOverlay.hpp"
#include "app/popups/PopupInfoOverlay.hpp"
#include "app/popups/RatingControllerSeam.hpp"
#include "app/popups/RequestRatingOverlay.hpp"
#include "app/popups/VersionGateOverlay.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/SearchScreen.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/shaders/ShaderReferenceFixer.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "input/Input.hpp"
#include "localization/Localization.hpp"
#include "objects/World.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"

namespace popupstest {

namespace fs = std::filesystem;
using namespace Orlind::App::Popups;
using Wendle::Engine::Analytics::AnalyticsEngine;

class EventNames : public AnalyticsEngine {
public:
    EventNames() { InstallAsInstance(); }
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent&, std::string_view name) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
    std::string Take() {
        std::string joined = hosttest::Joined(names);
        names.clear();
        return joined;
    }
};

class PopupsTest : public hosttest::HostTest {
protected:
    static constexpr double kFrame = 1.0 / 64; // exact in binary, so that the gate's thresholds fall on frames

    host::RuntimeOptions Options() override {
        host::RuntimeOptions o = HostTest::Options();
        const fs::path app = fs::path(ORLIND_SOURCE_DIR) / "app";
        o.appSceneFolder = (app / "scenes").string();
        o.appResourcesFolder = (app / "resources").string();
        o.frameDelta = kFrame;
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        Tablet();
        events = std::make_unique<EventNames>();
    }
    void TearDown() override {
        events.reset();
        HostTest::TearDown();
    }
    // A tablet of 9.7 inches and a phone of 5 inches, both in landscape.
    static void Tablet() {
        host::Device::SetScreen(2048, 1536);
        host::Device::SetDpi(264);
    }
    static void Phone() {
        host::Device::SetScreen(1920, 1080);
        host::Device::SetDpi(440);
    }
    void Step(int frames = 1) { runtime->StepFrames(frames); }
    void StepSeconds(double seconds) { runtime->StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

    // A tap at the centre of an interface object, as a finger does: press, and release a frame later.
    void Tap(const std::string& path) {
        host::SceneObject* object = host::World::Current().FindObject(path);
        ASSERT_NE(object, nullptr) << "no active object " << path;
        auto corners = object->GetComponent<host::RectTransform>()->GetWorldCorners();
        host::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
        host::Vector2 point = host::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
        host::Input::FingerDown(0, point);
        Step();
        host::Input::FingerUp(0, point);
        Step();
    }

    std::unique_ptr<EventNames> events;
};

} // namespace popupstest
