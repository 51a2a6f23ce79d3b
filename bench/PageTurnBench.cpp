// One frame of an animated page turn, with the previous, current and next page loaded and shown on the swipe
// view's quads, against a frame of the same book at rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "device/Device.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pageturn/PageChangeAnimation.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/FolderSceneSource.hpp"
#include "scenes/SceneManager.hpp"
#include "json/Json.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Wendle::Engine::PageChangeAnimation;

// "Main" with the page list and the page-turn components, and pages "P0" to "P2", each with a page camera
// and a little artwork.
void WriteBook(const std::filesystem::path& folder) {
    host::Json wrappers = host::Json::array();
    for (int i = 0; i < 3; ++i) {
        std::string name = "P" + std::to_string(i);
        // Pages link only to their direct neighbours: P0 reaches P1, P1 reaches P0 and P2, and P2
        // reaches P1.
        host::Json reachable = host::Json::array();
        if (i > 0)
            reachable.push_back("P" + std::to_string(i - 1));
        if (i < 2)
            reachable.push_back("P" + std::to_string(i + 1));
        // The middle page, not index 0, is marked as first, so the marked page has both a previous
        // and a next page to load.
        wrappers.push_back({{"index", i}, {"isFirst", i == 1}, {"name", name}, {"reachablePages", reachable}});
        host::Json objects = host::Json::array();
        // Refs point at ids within the same file: 3 is the "Root" object and 6 the viewport
        // component on the camera object. All three page files use the same ids.
        objects.push_back({{"id", 1},
                           {"name", "Page"},
                           {"components",
                            {{{"id", 2},
                              {"type", "Wendle.Engine.Page"},
                              {"fields", {{"contentRoot", {{"ref", 3}}}, {"pageCameraViewport", {{"ref", 6}}}}}}}}});
        objects.push_back({{"id", 3}, {"name", "Root"}, {"parent", 1}});
        objects.push_back(
            {{"id", 4},
             {"name", "Page Camera"},
             {"parent", 1},
             {"components",
              {{{"id", 5}, {"type", "Host.Camera"}}, {{"id", 6}, {"type", "Wendle.Engine.PageCameraViewport"}}}}});
        // Ids 100 to 149 stay clear of the page's own 1 to 6, and parent 3 puts the artwork under
        // the content root.
        for (int a = 0; a < 50; ++a)
            objects.push_back({{"id", 100 + a}, {"name", "Art " + std::to_string(a)}, {"parent", 3}});
        // The temporary stream closes at the end of the statement, so the page is fully written
        // before anything loads it.
        std::ofstream(folder / (name + ".scene.json")) << host::Json{{"name", name}, {"objects", objects}}.dump();
    }
    // Each frame uses two ids, its own for the object and the next one for the quad, so callers
    // must pass ids at least two apart: 50 takes 51 as well, and the next frame starts at 52. The
    // objects start inactive.
    auto frame = [](int id, const char* name) {
        return host::Json{{"id", id},
                          {"name", name},
                          {"active", false},
                          {"parent", 30},
                          {"components", {{{"id", id + 1}, {"type", "Host.Quad"}}}}};
    };
    host::Json main = host::Json::array();
    main.push_back(
        {{"id", 1},
         {"name", "Book"},
         {"components",
          {{{"id", 2}, {"type", "Wendle.Engine.MultipageManager"}, {"fields", {{"pageWrappers", wrappers}}}}}}});
    // The three components refer to one another by component id (31 to 33) and to the page manager
    // as 2. The viewport names its frames by object id (50, 52, 54) but its camera by component id
    // (41). Those objects come later in the array, so a renumbering has to be made in both places.
    main.push_back({{"id", 30},
                    {"name", "Page Turn"},
                    {"components",
                     {{{"id", 31},
                       {"type", "Wendle.Engine.PageSwipeListener"},
                       {"fields", {{"multipageManager", {{"ref", 2}}}, {"pageChangeAnimation", {{"ref", 32}}}}}},
                      {{"id", 32},
                       {"type", "Wendle.Engine.PageChangeAnimation"},
                       {"fields", {{"multipageManager", {{"ref", 2}}}, {"multipageSwipeViewport", {{"ref", 33}}}}}},
                      {{"id", 33},
                       {"type", "Wendle.Engine.MultipageSwipeViewport"},
                       {"fields",
                        {{"previousPageFrame", {{"ref", 50}}},
                         {"currentPageFrame", {{"ref", 52}}},
                         {"nextPageFrame", {{"ref", 54}}},
                         {"cam", {{"ref", 41}}}}}}}}});
    main.push_back({{"id", 40},
                    {"name", "Swipe Camera"},
                    {"parent", 30},
                    {"components", {{{"id", 41}, {"type", "Host.Camera"}}}}});
    main.push_back(frame(50, "Previous Frame"));
    main.push_back(frame(52, "Current Frame"));
    main.push_back(frame(54, "Next Frame"));
    std::ofstream(folder / "Main.scene.json") << host::Json{{"name", "Main"}, {"objects", main}}.dump();
}

double Nanoseconds(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// A frame in which the turn animates (the offset smoothed toward the next page, the swipe camera moved over
// the three quads) against a frame of the same book at rest, timed in turns. "ratio" is the turning frame's
// time over the resting one's.
void BM_PageTurnFrameOverRestingFrame(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / ("orlind-bench-pageturn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WriteBook(folder);
    // Set before "Main" loads. With no end page added, the book has just the three pages that the
    // scene count at the end expects. The flag is static and is not put back afterwards.
    Wendle::Engine::MultipageManager::AddBookEndPageOnLoad = false;
    host::Device::SetScreen(1024, 768);
    {
        host::Runtime rt;
        host::SceneManager::AddSource(std::make_shared<host::FolderSceneSource>(folder.string()));
        host::SceneManager::LoadSceneAsync("Main");
        // Steps up to 100 frames until the animation exists, is idle and no scene load is pending.
        // Idle alone would not do, as pages could still be loading and their cost would fall into
        // the first timed frames. Null means the book never settled.
        auto* animation = [&]() -> PageChangeAnimation* {
            for (int i = 0; i < 100; ++i) {
                rt.Step();
                auto* a = host::World::Current().FindFirst<PageChangeAnimation>();
                if (a && a->CurrentState() == PageChangeAnimation::State::Idle &&
                    host::SceneManager::PendingCount() == 0)
                    return a;
            }
            return nullptr;
        }();
        if (!animation) {
            state.SkipWithError("the book did not come to rest");
        } else {
            // Done once, outside the timing; inside the loop the state is set directly instead of
            // through a drag.
            animation->BeginDragging();
            Clock::duration turning{}, resting{};
            for (auto _ : state) {
                // State, offset and velocity are all reset before each turning frame, so every
                // iteration measures the same moment of the turn. Without this the offset would
                // carry over from one frame to the next and the turn could finish.
                animation->SetState(PageChangeAnimation::State::AnimatingToNext);
                animation->swipeOffsetX = -0.3f;
                animation->swipeXVelocity = 0;
                auto t0 = Clock::now();
                rt.Step();
                auto t1 = Clock::now();
                // Pausing after t1 keeps the benchmark's own timer off the resting frame, which
                // only the t2 and t3 readings measure. The cost of pausing and of changing the
                // state falls outside both intervals.
                state.PauseTiming();
                animation->SetState(PageChangeAnimation::State::Idle);
                auto t2 = Clock::now();
                rt.Step();
                auto t3 = Clock::now();
                state.ResumeTiming();
                turning += t1 - t0;
                resting += t3 - t2;
            }
            double n = static_cast<double>(state.iterations());
            state.counters["turning_frame_ns"] = Nanoseconds(turning) / n;
            state.counters["resting_frame_ns"] = Nanoseconds(resting) / n;
            // Both sums cover the same number of frames, so the ratio needs no division by n.
            state.counters["ratio"] = Nanoseconds(turning) / Nanoseconds(resting);
            // Four scenes are "Main" plus P0, P1 and P2. If a neighbour were not loaded, the
            // turning frame would be measured with less on show, so the result is reported as an
            // error.
            if (host::SceneManager::LoadedScenes().size() != 4)
                state.SkipWithError("three pages and the book should be loaded");
        }
    }
    // Reached on the failure path too, so the temporary book is removed whether or not it came to
    // rest.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PageTurnFrameOverRestingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
