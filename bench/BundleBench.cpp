// Opening a bundle and loading its first scene, against loading the same scene from the title's folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bundles/AssetBundle.hpp"
#include "bundles/BundlePacker.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace {

namespace fs = std::filesystem;

// A scene of `objects` objects under roots of 100 each.
std::string SceneText(const std::string& name, int objects) {
    std::string text = R"({"name": ")" + name + R"(", "objects": [)";
    for (int i = 1; i <= objects; ++i) {
        int root = (i - 1) / 100 * 100 + 1;
        if (i > 1)
            text += ",";
        text += R"({"id": )" + std::to_string(i) + R"(, "name": "Object )" + std::to_string(i) + R"(", "parent": )" +
                (i == root ? std::string("null") : std::to_string(root)) +
                R"(, "transform": {"position": [1, 2, 0], "rotation": [0, 0, 45], "scale": [1, 1, 1]}})";
    }
    return text + "]}";
}

// A title of a main scene and `pages` pages of `objects` objects each, as a folder and as its bundle.
struct Title {
    fs::path root;
    std::string folder;
    std::string bundle;
    explicit Title(int objects, int pages = 4) {
        std::string pattern = (fs::temp_directory_path() / "orlind-bundle-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
        folder = (root / "title").string();
        fs::create_directories(folder);
        std::ofstream(fs::path(folder) / "Main.scene.json") << SceneText("Main", objects);
        for (int i = 1; i <= pages; ++i) {
            std::string name = "Page " + std::to_string(i);
            std::ofstream(fs::path(folder) / (name + ".scene.json")) << SceneText(name.c_str(), objects);
        }
        bundle = (root / "title.bundle").string();
        host::BundlePacker::Pack(folder, bundle);
    }
    ~Title() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool LoadAndUnloadMain(host::Runtime& rt) {
    auto load = host::SceneManager::LoadSceneAsync("Main", host::LoadSceneMode::Additive);
    rt.StepUntil([&] { return load->IsDone(); }, 10);
    bool ok = load->IsDone() && !load->Failed();
    auto unload = host::SceneManager::UnloadSceneAsync("Main");
    rt.StepUntil([&] { return unload->IsDone(); }, 10);
    return ok;
}

// Per iteration: open the bundle and load "Main", then the same scene from the folder; bundle_over_folder is
// the ratio of the two times. The bundle is checked whole once before (as when it enters the cache), and
// later opens check its directory and manifest; first_open_over_folder is that first, whole check with its
// load, over the folder's load of the first iteration.
void BM_BundleOpenAndFirstSceneAgainstFolder(benchmark::State& state) {
    Title title(static_cast<int>(state.range(0)), state.range(1) > 0 ? static_cast<int>(state.range(1)) : 4);
    host::Runtime rt;
    double bundleTime = 0, folderTime = 0, firstTime = 0, firstFolderTime = 0;
    bool first = true;
    auto openBundle = [&] {
        auto bundle = host::AssetBundle::LoadFromFile(title.bundle);
        bool ok = LoadAndUnloadMain(rt);
        bundle->Unload(true);
        return ok;
    };
    auto t = std::chrono::steady_clock::now();
    bool firstOk = openBundle();
    firstTime = Seconds(std::chrono::steady_clock::now() - t);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = openBundle() && firstOk;
        auto t1 = std::chrono::steady_clock::now();
        auto folder = std::make_shared<host::FolderSceneSource>(title.folder);
        host::SceneManager::AddSource(folder);
        ok = LoadAndUnloadMain(rt) && ok;
        host::SceneManager::RemoveSource(folder);
        auto t2 = std::chrono::steady_clock::now();
        if (!ok)
            state.SkipWithError("a scene did not load");
        bundleTime += Seconds(t1 - t0);
        folderTime += Seconds(t2 - t1);
        if (first)
            firstFolderTime = Seconds(t2 - t1);
        first = false;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["bundle_over_folder"] = bundleTime / folderTime;
    state.counters["first_open_over_folder"] = firstTime / firstFolderTime;
}
BENCHMARK(BM_BundleOpenAndFirstSceneAgainstFolder)
    ->Args({1000, 4})
    ->Args({10000, 4})
    ->Args({10000, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
