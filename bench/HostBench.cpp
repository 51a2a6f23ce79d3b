// The host's frame loop and scene loader over a scene of 10,000 objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "scenes/SceneManager.hpp"

namespace {

constexpr int kObjects = 10000;

// A per-frame component with a little state and a few serialised fields.
class Spinner : public host::Component {
public:
    float speed = 1;
    std::string label;
    host::Ref<host::SceneObject> next;
    double angle = 0;
    void Fields(host::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("next", next);
    }

protected:
    void Update() override { angle += speed; }
};
HOST_REGISTER_COMPONENT(Spinner, "Bench.Spinner");

// 10,000 objects: 100 roots of 99 children each, every object with a Spinner that refers to another object.
std::string SceneText() {
    std::string text = R"({"name": "Big", "objects": [)";
    for (int i = 1; i <= kObjects; ++i) {
        int root = (i - 1) / 100 * 100 + 1;
        text += (i > 1 ? "," : "");
        text += R"({"id": )" + std::to_string(i) + R"(, "name": "Object )" + std::to_string(i) + R"(", "parent": )" +
                (i == root ? std::string("null") : std::to_string(root)) +
                R"(, "transform": {"position": [1, 2, 0]}, "components": [{"id": )" + std::to_string(kObjects + i) +
                R"(, "type": "Bench.Spinner", "fields": {"speed": 0.5, "label": "s)" + std::to_string(i) +
                R"(", "next": {"ref": )" + std::to_string(i % kObjects + 1) + "}}}]}";
    }
    return text + "]}";
}

class MemorySource : public host::SceneSource {
public:
    std::string text;
    std::optional<host::SceneFileData> Find(const std::string& nameOrPath) const override {
        if (nameOrPath != "Big")
            return std::nullopt;
        return host::SceneFileData{"Big", "mem/Big.scene.json", text};
    }
    std::vector<std::string> ScenePaths() const override { return {"mem/Big.scene.json"}; }
};

void BM_ParseSceneFileJsonOnly(benchmark::State& state) {
    std::string text = SceneText();
    for (auto _ : state) {
        auto doc = host::Json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneFileJsonOnly)->Unit(benchmark::kMillisecond);

// Parse, build every object and component, read the fields, resolve references, and make the scene live
// (creation and enable steps). The scene is removed outside the timing.
void BM_LoadSceneFile(benchmark::State& state) {
    host::Runtime rt;
    std::string text = SceneText();
    for (auto _ : state) {
        auto& scene = host::World::Current().CreateScene("Big", "mem/Big.scene.json");
        auto doc = host::SceneFile::Parse(text, "mem/Big.scene.json");
        if (!host::SceneFile::Instantiate(doc, scene, "mem/Big.scene.json"))
            state.SkipWithError("the scene did not load");
        host::World::Current().GoLive(scene);
        state.PauseTiming();
        host::World::Current().RemoveScene(scene);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The same through the scene manager: the request, the frame that completes it (with the first frame
// of every component) and the notifications.
void BM_LoadSceneThroughTheManager(benchmark::State& state) {
    host::Runtime rt;
    auto source = std::make_shared<MemorySource>();
    source->text = SceneText();
    host::SceneManager::AddSource(source);
    for (auto _ : state) {
        auto op = host::SceneManager::LoadSceneAsync("Big", host::LoadSceneMode::Additive);
        rt.Step();
        if (!op->IsDone() || op->Failed())
            state.SkipWithError("the scene did not load");
        state.PauseTiming();
        host::SceneManager::UnloadSceneAsync(op->scene.Get());
        rt.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneThroughTheManager)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
