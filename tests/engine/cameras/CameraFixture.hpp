/*
 * Builds small camera scenes for the tests and stands in for the parts of a book that the pinch
 * zoom and the page cameras call. A test adds objects through the builder, calls Build to bring
 * them to life in the runtime, then steps the runtime frame by frame. The two probes store what
 * they are told, so a test reads their fields afterwards and sets the swipe's answers beforehand.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/Device.hpp"
#include "engine/cameras/IImageEffectsCamera.hpp"
#include "engine/cameras/IPageSwipeControl.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "gestures/GestureService.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/RenderTexture.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace CamerasTest {

// A page swipe that records what the pinch zoom asks of it.
class SwipeProbe : public host::Component, public Wendle::Engine::IPageSwipeControl {
public:
    bool inTransition = false;
    bool swipeDisabled = false;
    // Holds one entry per call in call order, so a test can tell a single request from a repeated
    // one.
    std::vector<bool> subscribed;
    bool InTransition() const override { return inTransition; }
    bool SwipeDisabled() const override { return swipeDisabled; }
    void SubscribePanGesture(bool subscribe) override { subscribed.push_back(subscribe); }
};

// An image-effect camera that records the sizes and rectangles it is handed.
class EffectProbe : public host::Component, public Wendle::Engine::IImageEffectsCamera {
public:
    int width = 0, height = 0;
    host::Rect rect{};
    float size = 0;
    void UpdateTexture(int w, int h) override {
        width = w;
        height = h;
    }
    void UpdateCameraRectAndSize(const host::Rect& r, float s) override {
        rect = r;
        size = s;
    }
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Device::SetScreen(1024, 768);
        host::Device::SetDpi(100);
    }
    // Ends the runtime while the builder still exists; plain member destruction would drop the
    // builder first.
    void TearDown() override { runtime.reset(); }

    // A page camera at the origin, 10 units in front of the page.
    Wendle::Engine::PageCameraViewport& PageCamera(const std::string& name = "Page Camera") {
        auto& o = builder->Object(name);
        o.SetLocalPosition({0, 0, -10});
        builder->Add<host::Camera>(o);
        return builder->Add<Wendle::Engine::PageCameraViewport>(o);
    }
    Wendle::Engine::PinchListener& Listener(SwipeProbe* swipe) {
        auto& o = builder->Object("Pinch Listener");
        auto& l = builder->Add<Wendle::Engine::PinchListener>(o);
        l.pageSwipeListener = swipe;
        return l;
    }
    SwipeProbe& Swipe() { return builder->Add<SwipeProbe>(builder->Object("Swipe")); }
    // Runs the first frame as well, so objects and fields have to be set up before this call.
    void Build() {
        builder->Build();
        runtime->Step();
    }

    // Declared before the builder so that the runtime already exists when the builder is
    // constructed.
    std::unique_ptr<host::Runtime> runtime = std::make_unique<host::Runtime>();
    std::unique_ptr<host::SceneBuilder> builder = std::make_unique<host::SceneBuilder>("Page");
};

} // namespace CamerasTest
