// 600 frames of scrolling a recycling list (rows of 40 units with a picture, a 1000-unit view) of 10,000 items
// against one of 100, as time per frame: the view glides 60 rows at a steady speed, or a reader drags it for 90
// frames and lets it coast. Only the rows near the view exist, so both lists hold the same few rows; the
// counter "cells_created" is how many rows the pool ever made.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/pooling/PoolTemplate.hpp"
#include "app/ui/scrolling/ResourceManager.hpp"
#include "app/ui/scrolling/RondelVerticalScrollRect.hpp"
#include "device/Device.hpp"
#include "input/Input.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/Image.hpp"

namespace {

namespace fs = std::filesystem;
using Orlind::App::Pooling::TemplateResources;
using Orlind::App::Scrolling::ResourceManager;
using Orlind::App::Scrolling::RondelVerticalScrollRect;

constexpr int kFrames = 600;
constexpr int kDragFrames = 90;

// The row template, in a folder of its own for the run.
struct RowTemplate {
    fs::path folder;
    RowTemplate() {
        std::string pattern = (fs::temp_directory_path() / "orlind-rondel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder = pattern;
        std::ofstream(folder / "BenchRow.scene.json") << R"({"name": "BenchRow", "objects": [
            {"id": 1, "name": "BenchRow", "parent": null, "components": [
              {"id": 2, "type": "Host.RectTransform"},
              {"id": 3, "type": "Host.LayoutElement", "fields": {"preferredHeight": 40}},
              {"id": 4, "type": "Host.Image"}]}]})";
        TemplateResources::SetFolder(folder.string());
    }
    ~RowTemplate() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

struct RondelWorld {
    RowTemplate rows;
    host::Runtime rt;
    RondelVerticalScrollRect* view = nullptr;

    explicit RondelWorld(int items) {
        host::Device::SetScreen(800, 1200);
        host::SceneBuilder b("List");
        b.Add<host::EventSystem>(b.Object("EventSystem"));
        auto& canvas = b.Object("Canvas");
        b.Add<host::RectTransform>(canvas);
        b.Add<host::Canvas>(canvas);
        b.Add<host::GraphicRaycaster>(canvas);
        auto& list = b.Object("List", &canvas);
        b.Add<host::RectTransform>(list, {{"anchorMin", {0, 0}},
                                          {"anchorMax", {0, 0}},
                                          {"anchoredPosition", {400, 600}},
                                          {"sizeDelta", {600, 1000}}});
        b.Add<host::Image>(list);
        auto& rowsObject = b.Object("Items", &list);
        auto& content = b.Add<host::RectTransform>(
            rowsObject, {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 0}}});
        b.Add<host::VerticalLayoutGroup>(rowsObject, {{"childControlHeight", true}, {"childForceExpandHeight", false}});
        b.Add<host::ContentSizeFitter>(rowsObject, {{"verticalFit", "PreferredSize"}});
        view =
            &b.Add<RondelVerticalScrollRect>(list, {{"horizontal", false},
                                                    {"autoScrollTime", 0},
                                                    {"prefabSource", {{"prefabName", "BenchRow"}, {"poolSize", 8}}}});
        view->content = host::Ref<host::RectTransform>(&content);
        b.Build();
        rt.StepFrames(2);
        view->SetCount(items);
    }

    int CellsCreated() const {
        const auto* pool = ResourceManager::Instance().FindPool("BenchRow");
        return pool ? pool->CreatedCount() : 0;
    }
    // Sixty rows at 240 units a second: the whole run is steady scrolling, well before either list ends.
    void Glide() {
        view->StopMovement();
        view->RefillCells(0);
        view->SrollToCell(60, 240);
        rt.StepFrames(kFrames);
    }
    // A drag up the list over 90 frames, the release, and the coast and rest after it.
    void DragAndCoast() {
        view->StopMovement();
        view->RefillCells(0);
        host::Vector2 from{400, 300};
        host::Input::FingerDown(0, from);
        rt.Step();
        for (int i = 1; i <= kDragFrames; ++i) {
            host::Input::FingerMove(0, {400, 300 + 8.0f * static_cast<float>(i)});
            rt.Step();
        }
        host::Input::FingerUp(0, {400, 300 + 8.0f * kDragFrames});
        rt.StepFrames(kFrames - kDragFrames - 1);
    }
};

void Report(benchmark::State& state, const RondelWorld& world) {
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells_created"] = world.CellsCreated();
    state.counters["window_end"] = world.view->itemGlobalIndexEnd;
}

void BM_RondelGlide(benchmark::State& state) {
    RondelWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Glide();
    Report(state, world);
}
BENCHMARK(BM_RondelGlide)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RondelDragAndCoast(benchmark::State& state) {
    RondelWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.DragAndCoast();
    Report(state, world);
}
BENCHMARK(BM_RondelDragAndCoast)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
