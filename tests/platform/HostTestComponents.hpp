#pragma once
// Small component types for the host's own tests. Each test folder registers them once (in one .cpp)
// with RegisterHostTestComponents.hpp.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/InputDispatcher.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace hosttest {

// The first live object of this name in the loaded scenes, active or not; throws when there is none.
inline host::SceneObject& ObjectNamed(const std::string& name) {
    host::SceneObject* found = nullptr;
    host::World::Current().ForEachObject(
        [&](host::SceneObject& o) {
            if (o.Name() == name)
                found = &o;
            return found == nullptr;
        },
        true);
    if (!found)
        throw std::runtime_error("no object '" + name + "'");
    return *found;
}

// Every lifecycle step of every Recorder, as "<label>.<Step>".
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Off while a runtime shuts down, so that hooks capturing a test's locals are not called after the test.
inline bool& HooksOn() {
    static bool on = true;
    return on;
}

inline std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (auto& s : items)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

// The trace without the per-frame steps, which most lifecycle checks do not care about.
inline std::string TraceWithout(std::initializer_list<std::string_view> steps) {
    std::vector<std::string> kept;
    for (auto& t : Trace()) {
        bool drop = false;
        for (auto s : steps)
            drop = drop || t.ends_with("." + std::string(s));
        if (!drop)
            kept.push_back(t);
    }
    return Joined(kept);
}

// Records its lifecycle steps in Trace(). A scene file can make its creation step deactivate,
// activate or destroy another object (`deactivateOnAwake`, `activateOnAwake`, `destroyOnAwake`).
// Tests hook any step in code through `onStep`.
class Recorder : public host::Component {
public:
    std::string label;
    host::Ref<host::SceneObject> deactivateOnAwake;
    host::Ref<host::SceneObject> activateOnAwake;
    host::Ref<host::SceneObject> destroyOnAwake;
    bool throwOnUpdate = false;
    std::function<void(Recorder&, const std::string&)> onStep;

    std::string Label() const { return label.empty() ? GetObject().Name() : label; }

    void Fields(host::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("deactivateOnAwake", deactivateOnAwake);
        v.Field("activateOnAwake", activateOnAwake);
        v.Field("destroyOnAwake", destroyOnAwake);
        v.Field("throwOnUpdate", throwOnUpdate);
    }

protected:
    void Awake() override {
        Record("Awake");
        if (deactivateOnAwake)
            deactivateOnAwake->SetActive(false);
        if (activateOnAwake)
            activateOnAwake->SetActive(true);
        if (destroyOnAwake)
            host::Destroy(destroyOnAwake.Get());
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        if (throwOnUpdate)
            throw std::runtime_error("boom in " + Label());
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& step) {
        Trace().push_back(Label() + "." + step);
        if (onStep && HooksOn())
            onStep(*this, step);
    }
};

// An input dispatcher that does nothing but be one, for tests of what switches dispatchers off.
class InputDispatcherProbe : public host::Component, public host::IInputDispatcher {};

enum class Flavour { Plain, Sweet, Sour };

struct Nested {
    int count = 0;
    std::string word;
    host::Ref<host::SceneObject> link;
    void Fields(host::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("word", word);
        v.Field("link", link);
    }
};

// One field of every serialisable kind.
class AllFields : public host::Component {
public:
    bool flag = false;
    int number = 7;
    int64_t big = 0;
    float amount = 0.5f;
    double precise = 0;
    std::string text = "default";
    Flavour flavour = Flavour::Plain;
    host::Vector2 size{};
    host::Vector3 offset{};
    host::Color tint{};
    host::AssetRef picture;
    host::Ref<host::SceneObject> object;
    host::Ref<Recorder> recorder;
    std::vector<int> numbers;
    std::vector<host::Ref<host::SceneObject>> objects;
    Nested nested;
    std::vector<Nested> nestedList;

    void Fields(host::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("number", number);
        v.Field("big", big);
        v.Field("amount", amount);
        v.Field("precise", precise);
        v.Field("text", text);
        v.Field("flavour", flavour);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("picture", picture);
        v.Field("object", object);
        v.Field("recorder", recorder);
        v.Field("numbers", numbers);
        v.Field("objects", objects);
        v.Field("nested", nested);
        v.Field("nestedList", nestedList);
    }
};

// Scenes held in memory, by name: "<name>" or "mem/<name>.scene.json".
class MemorySceneSource : public host::SceneSource {
public:
    std::map<std::string, std::string> scenes;
    std::optional<host::SceneFileData> Find(const std::string& nameOrPath) const override {
        for (auto& [name, text] : scenes)
            if (nameOrPath == name || nameOrPath == PathOf(name))
                return host::SceneFileData{name, PathOf(name), text};
        return std::nullopt;
    }
    std::vector<std::string> ScenePaths() const override {
        std::vector<std::string> out;
        for (auto& [name, text] : scenes)
            out.push_back(PathOf(name));
        return out;
    }
    static std::string PathOf(const std::string& name) { return "mem/" + name + ".scene.json"; }
};

// A runtime per test, with a scene source in memory.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        HooksOn() = true;
        runtime = std::make_unique<host::Runtime>(Options());
        scenes = std::make_shared<MemorySceneSource>();
        host::SceneManager::AddSource(scenes);
    }
    void TearDown() override {
        HooksOn() = false;
        runtime.reset();
        HooksOn() = true;
    }
    // No fixed steps unless a test asks for them: they would interleave with every trace.
    virtual host::RuntimeOptions Options() {
        host::RuntimeOptions o;
        o.fixedDelta = 1e9;
        return o;
    }

    // Adds a scene of these objects (a JSON array) to the source.
    void AddScene(const std::string& name, const std::string& objects) {
        scenes->scenes[name] = R"({"name": ")" + name + R"(", "objects": )" + objects + "}";
    }
    // Loads a scene of the source and steps the frame in which it completes.
    host::Scene& Load(const std::string& name, host::LoadSceneMode mode = host::LoadSceneMode::Additive) {
        auto op = host::SceneManager::LoadSceneAsync(name, mode);
        runtime->Step();
        if (!op->IsDone() || op->Failed() || !op->scene)
            throw std::runtime_error("scene '" + name + "' did not load: " + op->ErrorText());
        return *op->scene;
    }
    // The first live object of this name in the loaded scenes, active or not.
    host::SceneObject& Obj(const std::string& name) { return ObjectNamed(name); }
    template <class T = Recorder> T& Comp(const std::string& objectName) {
        auto* c = Obj(objectName).GetComponent<T>();
        if (!c)
            throw std::runtime_error("no such component on '" + objectName + "'");
        return *c;
    }

    std::unique_ptr<host::Runtime> runtime;
    std::shared_ptr<MemorySceneSource> scenes;
};

} // namespace hosttest

HOST_ENUM_NAMES(hosttest::Flavour, {hosttest::Flavour::Plain, "Plain"}, {hosttest::Flavour::Sweet, "Sweet"},
                {hosttest::Flavour::Sour, "Sour"});

// Place once in one .cpp of a test executable.
#define HOSTTEST_REGISTER_COMPONENTS()                                                                                 \
    HOST_REGISTER_COMPONENT(hosttest::Recorder, "Test.Recorder");                                                      \
    HOST_REGISTER_COMPONENT(hosttest::AllFields, "Test.AllFields");                                                    \
    HOST_REGISTER_COMPONENT(hosttest::InputDispatcherProbe, "Test.InputDispatcher")
