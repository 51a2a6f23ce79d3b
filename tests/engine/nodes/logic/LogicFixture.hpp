#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/store/Store.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace LogicTests {

// Every node that runs appends its object's name here.
inline std::vector<std::string> g_trace;

// Records its object's name when it runs.
class Mark : public Wendle::Engine::Action {
public:
    void Perform() override { g_trace.push_back(GetObject().Name()); }
};

// Shows or hides an object.
class SetActive : public Wendle::Engine::Action {
public:
    host::Ref<host::SceneObject> target;
    bool active = false;
    void Perform() override { target->SetActive(active); }
    void Fields(host::FieldVisitor& v) override {
        Action::Fields(v);
        v.Field("target", target);
        v.Field("active", active);
    }
};

// A page scene loaded from scene-file JSON, beside a book main scene with one store.
class LogicFixture : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }

    Wendle::Engine::Store& MakeStore(const host::Json& variables) {
        host::SceneBuilder b("Main");
        auto& store = b.Add<Wendle::Engine::Store>(b.Object("Store"), {{"variables", variables}});
        b.Build();
        return store;
    }
    void LoadPage(const std::string& text) {
        auto& scene = rt.GetWorld().CreateScene("Page");
        ASSERT_TRUE(host::SceneFile::Instantiate(host::Json::parse(text), scene, "page.scene.json"));
        rt.GetWorld().GoLive(scene);
    }
    host::SceneObject& Object(const std::string& name) {
        auto* o = rt.GetWorld().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T> T& Node(const std::string& name) { return *Object(name).GetComponent<T>(); }
    // Runs the chain that starts at the named action.
    void Run(const std::string& name) {
        Wendle::Engine::ActionExtensions::Do(&Node<Wendle::Engine::Action>(name), nullptr);
    }

    host::Runtime rt;
};

} // namespace LogicTests
