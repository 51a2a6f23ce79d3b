/*
 * Gives interface tests a fixed 800 x 600 screen and a scene builder, filled through small helpers
 * that return references to the new components. A test makes rects, adds widgets to them and then
 * calls Build, after which it drives the runtime it inherits. PlacementOf turns a finished layout
 * into insets and sizes that EXPECT_PLACED can check.
 */
#pragma once
// Interface worlds built in code: rects, canvases and their components through the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../HostTestComponents.hpp"
#include "device/Device.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"

namespace uitest {

using host::Json;

class UiTest : public hosttest::HostTest {
protected:
    // The base fixture comes up first. Running SetUp again within a test, after TearDown, starts
    // over with a fresh builder.
    void SetUp() override {
        HostTest::SetUp();
        host::Device::SetScreen(800, 600);
        builder = std::make_unique<host::SceneBuilder>("UI");
    }
    // An object with a rect, its fields as in a scene file.
    host::RectTransform& MakeRect(const std::string& name, host::SceneObject* parent = nullptr,
                                  const Json& fields = Json::object()) {
        auto& o = builder->Object(name, parent);
        return builder->Add<host::RectTransform>(o, fields);
    }
    host::RectTransform& MakeRect(const std::string& name, host::RectTransform& parent,
                                  const Json& fields = Json::object()) {
        return MakeRect(name, &parent.GetObject(), fields);
    }
    template <class T> T& Add(host::RectTransform& r, const Json& fields = Json::object()) {
        return builder->Add<T>(r.GetObject(), fields);
    }
    void Build() { builder->Build(); }

    std::unique_ptr<host::SceneBuilder> builder;
};

// A rect's place in its parent's rectangle: left and top insets, width and height.
struct Placement {
    float left, top, width, height;
};
// Y grows upwards, so the top inset is measured down from the parent's yMax. With a parent
// spanning y -300 to 300, a child at y 275 whose own yMax is 25 has a top inset of 300 - (275 +
// 25) = 0.
inline Placement PlacementOf(const host::RectTransform& r) {
    host::Rect own = r.GetRect();
    host::Rect parent = r.ParentRect() ? r.ParentRect()->GetRect() : host::Rect{};
    auto p = r.GetObject().LocalPosition();
    return {p.x + own.xMin() - parent.xMin(), parent.yMax() - (p.y + own.yMax()), own.width, own.height};
}

// The do-while makes the checks one statement, usable in an unbraced if. The rect argument is
// expanded several times, so pass an expression without side effects.
#define EXPECT_PLACED(rect, l, t, w, h)                                                                                \
    do {                                                                                                               \
        auto placed_ = uitest::PlacementOf(rect);                                                                      \
        EXPECT_NEAR(placed_.left, l, 1e-3) << (rect).GetObject().Name() << " left";                                    \
        EXPECT_NEAR(placed_.top, t, 1e-3) << (rect).GetObject().Name() << " top";                                      \
        EXPECT_NEAR(placed_.width, w, 1e-3) << (rect).GetObject().Name() << " width";                                  \
        EXPECT_NEAR(placed_.height, h, 1e-3) << (rect).GetObject().Name() << " height";                                \
    } while (0)

} // namespace uitest
