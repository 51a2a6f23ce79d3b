// The host's JSON reader at work: scene loads against plain parses of the same text, the memory a load
// takes, and the preferences file at two sizes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>

#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

#ifdef HOST_BENCH_SIMDJSON
#include <simdjson.h>
#endif

// The replaced operator new and delete below pair malloc with free; GCC cannot see that once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts the bytes held on the heap while a measurement asks for it, and their peak.
namespace {
std::atomic<bool> counting{false};
std::atomic<long long> heldBytes{0};
std::atomic<long long> peakBytes{0};
void Count(void* p, bool allocated) {
    if (!p || !counting.load(std::memory_order_relaxed))
        return;
    long long size = static_cast<long long>(malloc_usable_size(p));
    long long now =
        heldBytes.fetch_add(allocated ? size : -size, std::memory_order_relaxed) + (allocated ? size : -size);
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
} // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    Count(p, true);
    return p;
}
void operator delete(void* p) noexcept {
    Count(p, false);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    Count(p, false);
    std::free(p);
}

namespace {

class LoadProbe : public host::Component {
public:
    float speed = 1;
    std::string label;
    host::Ref<host::SceneObject> next;
    void Fields(host::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("next", next);
    }
};
HOST_REGISTER_COMPONENT(LoadProbe, "Bench.LoadProbe");

// Roots of 99 children each, every object with a component that refers to another object.
std::string SceneText(int objects) {
    std::string text = R"({"name": "Big", "objects": [)";
    for (int i = 1; i <= objects; ++i) {
        int root = (i - 1) / 100 * 100 + 1;
        text += (i > 1 ? "," : "");
        text += R"({"id": )" + std::to_string(i) + R"(, "name": "Object )" + std::to_string(i) + R"(", "parent": )" +
                (i == root ? std::string("null") : std::to_string(root)) +
                R"(, "transform": {"position": [1, 2, 0]}, "components": [{"id": )" + std::to_string(objects + i) +
                R"(, "type": "Bench.LoadProbe", "fields": {"speed": 0.5, "label": "s)" + std::to_string(i) +
                R"(", "next": {"ref": )" + std::to_string(i % objects + 1) + "}}}]}";
    }
    return text + "]}";
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Reads and builds the scene (no lifecycle steps), as the scene manager does before the scene goes live;
// returns the load's time, and adds the read's part to `readTime`. Removing the scene afterwards is not
// timed.
double Load(const std::string& text, benchmark::State& state, double* readTime = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    auto& scene = host::World::Current().CreateScene("Big", "mem/Big.scene.json");
    {
        auto records = host::SceneFile::Read(text, "mem/Big.scene.json");
        if (readTime)
            *readTime += Seconds(std::chrono::steady_clock::now() - t0);
        if (!records || !host::SceneFile::Instantiate(*records, scene, "mem/Big.scene.json"))
            state.SkipWithError("the scene did not load");
    }
    auto t1 = std::chrono::steady_clock::now();
    host::World::Current().RemoveScene(scene);
    return Seconds(t1 - t0);
}

// The load's time per iteration, with the parses of the same text as references measured in the same
// iterations: load_over_simdjson and load_over_nlohmann are the ratios; the microseconds per object of the
// load, of its read into records, and of the reference parse tell whether an object costs the same at
// every size.
void BM_SceneLoadAgainstParses(benchmark::State& state) {
    host::Runtime rt;
    std::string text = SceneText(static_cast<int>(state.range(0)));
    double load = 0, read = 0, nlohmannParse = 0, simdjsonParse = 0;
#ifdef HOST_BENCH_SIMDJSON
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
#endif
    for (auto _ : state) {
        double loadTime = Load(text, state, &read);
        auto t1 = std::chrono::steady_clock::now();
        {
            auto doc = host::Json::parse(text);
            benchmark::DoNotOptimize(doc);
        }
        auto t2 = std::chrono::steady_clock::now();
#ifdef HOST_BENCH_SIMDJSON
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc))
            state.SkipWithError("simdjson refused the text");
        benchmark::DoNotOptimize(doc);
#endif
        auto t3 = std::chrono::steady_clock::now();
        load += loadTime;
        nlohmannParse += Seconds(t2 - t1);
        simdjsonParse += Seconds(t3 - t2);
        state.SetIterationTime(loadTime);
    }
    state.counters["load_over_nlohmann_dom"] = load / nlohmannParse;
    const double perObject = 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
    state.counters["load_us_per_object"] = load * perObject;
    state.counters["read_us_per_object"] = read * perObject;
#ifdef HOST_BENCH_SIMDJSON
    state.counters["load_over_simdjson_dom"] = load / simdjsonParse;
    state.counters["simdjson_us_per_object"] = simdjsonParse * perObject;
#endif
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneLoadAgainstParses)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The read alone: the text into records, without building anything.
void BM_SceneFileRead(benchmark::State& state) {
    std::string text = SceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto records = host::SceneFile::Read(text, "mem/Big.scene.json");
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneFileRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// The heap a load holds at its peak, over what the scene keeps once loaded, and in all, per object.
void BM_SceneLoadPeakMemory(benchmark::State& state) {
    host::Runtime rt;
    int objects = static_cast<int>(state.range(0));
    std::string text = SceneText(objects);
    long long peak = 0, kept = 0;
    for (auto _ : state) {
        heldBytes = 0;
        peakBytes = 0;
        counting = true;
        auto& scene = host::World::Current().CreateScene("Big", "mem/Big.scene.json");
        auto records = host::SceneFile::Read(text, "mem/Big.scene.json");
        if (!records || !host::SceneFile::Instantiate(*records, scene, "mem/Big.scene.json"))
            state.SkipWithError("the scene did not load");
        records.reset();
        kept = heldBytes;
        peak = peakBytes;
        counting = false;
        host::World::Current().RemoveScene(scene);
    }
    state.counters["peak_bytes_per_object"] = static_cast<double>(peak) / objects;
    state.counters["kept_bytes_per_object"] = static_cast<double>(kept) / objects;
    state.counters["text_bytes_per_object"] = static_cast<double>(text.size()) / objects;
}
BENCHMARK(BM_SceneLoadPeakMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

struct PrefsFile {
    std::string folder;
    std::string file;
    explicit PrefsFile(int keys) {
        folder =
            (std::filesystem::temp_directory_path() / ("orlind-bench-prefs-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        file = folder + "/prefs.json";
        host::Prefs::Open(file);
        for (int i = 0; i < keys; ++i)
            host::Prefs::SetInt("key" + std::to_string(i), i);
        host::Prefs::Save();
    }
    ~PrefsFile() {
        host::Prefs::Open("");
        std::filesystem::remove_all(folder);
    }
};

// Opening a preferences file of 5,000 and of 50,000 keys: a tenfold time shows linear cost.
void BM_PrefsOpen(benchmark::State& state) {
    PrefsFile prefs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        host::Prefs::Open(prefs.file);
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrefsOpen)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One changed value, then the save that writes the whole file.
void BM_PrefsSave(benchmark::State& state) {
    PrefsFile prefs(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        host::Prefs::SetInt("key0", ++n);
        host::Prefs::Save();
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrefsSave)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
