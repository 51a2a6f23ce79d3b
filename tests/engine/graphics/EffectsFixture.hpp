/*
 * Sets up a page scene for effect tests: a root, a page camera with its viewport, and a content
 * root to hang sprites and groups on. SetUp just describes the scene, a test adds its content
 * through the helpers, and Build then makes it live and runs one frame. The pointers kept here
 * refer to objects of that scene and are usable until it is destroyed or TearDown ends the
 * runtime.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/Device.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/graphics/ImageEffectsMask.hpp"
#include "engine/graphics/ImageEffectsUVFlipper.hpp"
#include "engine/graphics/OrlindImageEffects.hpp"
#include "engine/graphics/OrlindImageEffectsCamera.hpp"
#include "engine/pages/Page.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/Layers.hpp"
#include "render/QuadRenderer.hpp"
#include "render/RenderTexture.hpp"
#include "render/Shader.hpp"
#include "render/SortingGroup.hpp"
#include "render/SpriteRenderer.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace EffectsTest {

using Wendle::Engine::Graphics::ImageEffectsMask;
using Wendle::Engine::Graphics::ImageEffectsUVFlipper;
using Wendle::Engine::Graphics::OrlindImageEffects;
using Wendle::Engine::Graphics::OrlindImageEffectsCamera;

// Turns a layer name into its number, so that tests can compare by name.
inline int LayerOf(const std::string& name) {
    return host::Layers::NameToLayer(name);
}

// A page scene: the root with its Page, the page camera as the root's first child, then the content root.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed 4:3 screen, set before the viewport exists, keeps sizes the same on each
        // machine.
        host::Device::SetScreen(1024, 768);
        host::Device::SetDpi(100);
        root = &builder->Object("Page");
        cameraObject = &builder->Object("Page Camera", root);
        cameraObject->SetLocalPosition({0, 0, -10});
        camera = &builder->Add<host::Camera>(*cameraObject);
        viewport = &builder->Add<Wendle::Engine::PageCameraViewport>(*cameraObject);
        content = &builder->Object("Root", root);
        // The Page comes last because its field refers to the viewport.
        builder->Add<Wendle::Engine::Page>(*root, {{"pageCameraViewport", host::RefTo(viewport)}});
    }
    // Ends the runtime, and the scene with it, while the builder still exists; plain member
    // destruction would take the builder first.
    void TearDown() override { runtime.reset(); }

    // A sprite of 100 x 100 pixels (one world unit) at a position.
    host::SpriteRenderer& Sprite(const std::string& name, host::SceneObject* parent, host::Vector3 position,
                                 bool active = true) {
        auto& o = builder->Object(name, parent, active);
        o.SetLocalPosition(position);
        return builder->Add<host::SpriteRenderer>(
            o, {{"sprite", name + ".png"}, {"pixelSize", {100, 100}}, {"pixelsPerUnit", 100}});
    }
    // A group effect: a sorting group of that order and an effect on that layer number.
    OrlindImageEffects& Group(const std::string& name, host::SceneObject* parent, int layer, int order = 0,
                              host::Json fields = host::Json::object()) {
        // The sorting group is added ahead of the effect that works with it.
        auto& o = builder->Object(name, parent);
        builder->Add<host::SortingGroup>(o, {{"sortingOrder", order}});
        // The fields are a copy, so the caller's object stays unchanged, and a layer given in them
        // is replaced by the argument.
        fields["layer"] = layer;
        return builder->Add<OrlindImageEffects>(o, fields);
    }
    void Build() {
        builder->Build();
        // One frame lets work done during a frame, such as placing masks, finish before the test
        // looks.
        runtime->Step();
    }
    // The effect cameras under the page camera, in order.
    std::vector<OrlindImageEffectsCamera*> EffectCameras() const {
        return cameraObject->GetComponentsInChildren<OrlindImageEffectsCamera>(true);
    }
    // A plain vector can be compared in one go, and a failure prints its four numbers.
    static std::vector<float> Values(host::Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    // Declared before the builder because members are created in this order and the builder needs
    // a running runtime.
    std::unique_ptr<host::Runtime> runtime = std::make_unique<host::Runtime>();
    std::unique_ptr<host::SceneBuilder> builder = std::make_unique<host::SceneBuilder>("Puddle Page");
    host::SceneObject* root = nullptr;
    host::SceneObject* cameraObject = nullptr;
    host::SceneObject* content = nullptr;
    host::Camera* camera = nullptr;
    Wendle::Engine::PageCameraViewport* viewport = nullptr;
};

} // namespace EffectsTest
