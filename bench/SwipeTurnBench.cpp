// A turn of a book of large pages as a reader feels it: the worst frame (main-thread CPU time) from the turn
// until every page around the new one has loaded, against the frame that builds one such page alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/pages/MultipageManager.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/FolderSceneSource.hpp"
#include "scenes/SceneManager.hpp"
#include "json/Json.hpp"

namespace {

double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// "Main" with a chain of `pages` pages, each reaching its neighbours, of `objects` objects each.
void WriteBook(const std::filesystem::path& folder, int pages, int objects) {
    host::Json wrappers = host::Json::array();
    for (int i = 0; i < pages; ++i) {
        std::string name = "P" + std::to_string(i);
        host::Json reachable = host::Json::array();
        if (i > 0)
            reachable.push_back("P" + std::to_string(i - 1));
        if (i + 1 < pages)
            reachable.push_back("P" + std::to_string(i + 1));
        wrappers.push_back({{"index", i}, {"isFirst", i == 1}, {"name", name}, {"reachablePages", reachable}});
        host::Json list = host::Json::array();
        list.push_back({{"id", 1},
                        {"name", "Page"},
                        {"components",
                         {{{"id", 2}, {"type", "Wendle.Engine.Page"}, {"fields", {{"contentRoot", {{"ref", 3}}}}}}}}});
        list.push_back({{"id", 3}, {"name", "Root"}, {"parent", 1}});
        for (int a = 0; a < objects; ++a)
            list.push_back({{"id", 100 + a},
                            {"name", "Art " + std::to_string(a)},
                            {"parent", 3},
                            {"transform", {{"position", {float(a % 100), float(a / 100), 0}}}}});
        std::ofstream(folder / (name + ".scene.json")) << host::Json{{"name", name}, {"objects", list}}.dump();
    }
    host::Json main = host::Json::array();
    main.push_back(
        {{"id", 1},
         {"name", "Book"},
         {"components",
          {{{"id", 2}, {"type", "Wendle.Engine.MultipageManager"}, {"fields", {{"pageWrappers", wrappers}}}}}}});
    std::ofstream(folder / "Main.scene.json") << host::Json{{"name", "Main"}, {"objects", main}}.dump();
}

// The worst frame of the turn, stepping until no scene operation is pending (and a few frames more).
double WorstFrameOfTurn(host::Runtime& rt) {
    double worst = 0;
    for (int frame = 0, quiet = 0; frame < 200 && quiet < 3; ++frame) {
        double t0 = ThreadCpuMs();
        rt.Step();
        worst = std::max(worst, ThreadCpuMs() - t0);
        quiet = host::SceneManager::PendingCount() == 0 ? quiet + 1 : 0;
    }
    return worst;
}

// Per iteration: a move by `jump` pages forward and back on a chain of seven pages (a swipe, 1, loads one
// page and unloads one; a go-to of 4 loads three); worst_frame_ms is the worst frame of a move, one_page_ms
// the frame that loads one page alone.
void BM_SwipeTurnWorstFrameOverOnePageLoad(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int jump = static_cast<int>(state.range(1));
    auto folder = std::filesystem::temp_directory_path() / ("orlind-bench-swipe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WriteBook(folder, 7, objects);
    Wendle::Engine::MultipageManager::AddBookEndPageOnLoad = false;
    {
        host::Runtime rt;
        host::SceneManager::AddSource(std::make_shared<host::FolderSceneSource>(folder.string()));
        host::SceneManager::LoadSceneAsync("Main");
        rt.StepUntil(
            [] { return host::SceneManager::PendingCount() == 0 && Wendle::Engine::MultipageManager::Instance(); },
            100);
        WorstFrameOfTurn(rt);
        auto* book = Wendle::Engine::MultipageManager::Instance();
        double worst = 0, onePage = 0, threeAtOnce = 0;
        for (auto _ : state) {
            book->GoToPage("P" + std::to_string(1 + jump));
            double forward = WorstFrameOfTurn(rt);
            book->GoToPage("P1");
            double back = WorstFrameOfTurn(rt);
            worst += std::max(forward, back);
            // One page alone: a second copy of a page's scene, loaded and unloaded.
            auto load = host::SceneManager::LoadSceneAsync("P6", host::LoadSceneMode::Additive);
            double one = WorstFrameOfTurn(rt);
            if (load->scene.Get())
                host::SceneManager::UnloadSceneAsync(load->scene.Get());
            WorstFrameOfTurn(rt);
            onePage += one;
            // What a move cost when its pages were built in one frame: three copies loaded at once.
            std::vector<std::shared_ptr<host::SceneOperation>> three;
            for (const char* name : {"P4", "P5", "P6"})
                three.push_back(host::SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive));
            threeAtOnce += WorstFrameOfTurn(rt);
            for (auto& op : three)
                if (op->scene.Get())
                    host::SceneManager::UnloadSceneAsync(op->scene.Get());
            WorstFrameOfTurn(rt);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["worst_frame_ms"] = worst / n;
        state.counters["one_page_ms"] = onePage / n;
        state.counters["worst_over_one_page"] = worst / onePage;
        state.counters["three_pages_in_one_frame_ms"] = threeAtOnce / n;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SwipeTurnWorstFrameOverOnePageLoad)
    ->Args({10000, 1})
    ->Args({10000, 4})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
