// 600 frames of a reader's drag and the coast after it, on a scroll view over a column of laid-out children
// (each a rect with a layout element and a picture): 10,000 children against 100, as time per frame. The
// scroll view moves only the content's rect, so its own work does not grow with the children; the same
// world's idle frames and a coast without a finger show what does (the frame loop's walk over every running
// component, and the pointer's hit test over every picture while a finger is down).
#include <benchmark/benchmark.h>

#include <string>

#include "device/Device.hpp"
#include "input/Input.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace {

constexpr int kFrames = 600;
constexpr int kDragFrames = 90;

struct ScrollWorld {
    host::Runtime rt;
    host::ScrollRect* view = nullptr;
    host::RectTransform* content = nullptr;

    explicit ScrollWorld(int children) {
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
        auto& items = b.Object("Items", &list);
        content = &b.Add<host::RectTransform>(
            items, {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {600, 0}}});
        b.Add<host::VerticalLayoutGroup>(items, {{"childControlHeight", true}, {"childForceExpandHeight", false}});
        b.Add<host::ContentSizeFitter>(items, {{"verticalFit", "PreferredSize"}});
        for (int i = 0; i < children; ++i) {
            auto& row = b.Object("Row " + std::to_string(i), &items);
            b.Add<host::RectTransform>(row);
            b.Add<host::LayoutElement>(row, {{"preferredHeight", 40}});
            b.Add<host::Image>(row);
        }
        view = &b.Add<host::ScrollRect>(list, {{"horizontal", false}});
        view->content = host::Ref<host::RectTransform>(content);
        b.Build();
        rt.StepFrames(2);
    }

    // A drag up the list over 90 frames, the release, and the coast and rest after it.
    void DragAndCoast() {
        view->StopMovement();
        view->SetVerticalNormalizedPosition(1);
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
    // The same coast from the drag's release speed, with no finger down.
    void Coast() {
        view->SetVerticalNormalizedPosition(1);
        view->SetVelocity({0, 2000});
        rt.StepFrames(kFrames);
    }
};

void Report(benchmark::State& state) {
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScrollDragAndCoast(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.DragAndCoast();
    benchmark::DoNotOptimize(world.content->AnchoredPosition());
    Report(state);
}
BENCHMARK(BM_ScrollDragAndCoast)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollCoastOnly(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Coast();
    Report(state);
}
BENCHMARK(BM_ScrollCoastOnly)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollWorldIdle(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.rt.StepFrames(kFrames);
    Report(state);
}
BENCHMARK(BM_ScrollWorldIdle)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
