// The interface layer: one layout pass over nested groups, and one frame of running tweens.
#include <benchmark/benchmark.h>

#include <string>

#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "tween/TweenManager.hpp"
#include "tween/Tweens.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"

namespace {

// A column of 40 rows, each of 10 cells, each cell a column of 4 items with preferred sizes: 2,041 rects.
void BM_LayoutPassOver2000NestedRects(benchmark::State& state) {
    host::Runtime rt;
    host::SceneBuilder b("Layout");
    // Makes an object under the given parent, or a root when the parent is null, and returns its
    // rect so that the caller can add layout components and children to it.
    auto rect = [&](const std::string& name, host::SceneObject* parent) -> host::RectTransform& {
        return b.Add<host::RectTransform>(b.Object(name, parent));
    };
    auto& root = rect("Root", nullptr);
    root.SetSizeDelta({1000, 4000});
    b.Add<host::VerticalLayoutGroup>(root.GetObject(), {{"spacing", 2}});
    // Counts the root here and then each rect as it is made: 1 + 40 rows + 400 cells + 1,600 items
    // = 2,041.
    int rects = 1;
    for (int r = 0; r < 40; ++r) {
        auto& row = rect("Row", &root.GetObject());
        b.Add<host::HorizontalLayoutGroup>(row.GetObject(), {{"spacing", 1}, {"childForceExpandWidth", false}});
        ++rects;
        for (int c = 0; c < 10; ++c) {
            auto& cell = rect("Cell", &row.GetObject());
            b.Add<host::VerticalLayoutGroup>(cell.GetObject(), {{"childForceExpandHeight", false}});
            b.Add<host::LayoutElement>(cell.GetObject(), {{"flexibleWidth", 1}});
            ++rects;
            for (int i = 0; i < 4; ++i) {
                auto& item = rect("Item", &cell.GetObject());
                // The four items of a cell ask for heights of 10, 11, 12 and 13, so they are not
                // all alike.
                b.Add<host::LayoutElement>(item.GetObject(), {{"preferredHeight", 10 + i}, {"minWidth", 20}});
                ++rects;
            }
        }
    }
    b.Build();
    // One frame runs before timing, which keeps first-frame work on the new objects out of the
    // figure.
    rt.Step();
    bool wide = false;
    for (auto _ : state) {
        // A real change each time: every rect below gets a new size or position.
        wide = !wide;
        // The first pass sets 1001 against the initial 1000, and the widths then alternate, so no
        // pass repeats the size before it.
        root.SetSizeDelta({wide ? 1001.0f : 1000.0f, 4000});
        // Called directly, without stepping the runtime, so the time covers the layout pass and
        // not a whole frame.
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    }
    state.counters["rects"] = rects;
}
BENCHMARK(BM_LayoutPassOver2000NestedRects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith500Tweens(benchmark::State& state) {
    host::Runtime rt;
    host::SceneBuilder b("Tweens");
    for (int i = 0; i < 500; ++i) {
        auto& o = b.Object("Tweened");
        // Endless back-and-forth loops keep the tweens from finishing, so the load stays the same
        // however many frames are timed.
        host::Tweens::MoveLocal(o, {100, 50, 0}, 1.0).SetEase(host::Ease::OutBack).SetLoops(-1, host::LoopType::Yoyo);
    }
    b.Build();
    rt.Step();
    for (auto _ : state)
        rt.Step();
    // Read after the timed loop, so it shows how many tweens were still running at the end.
    state.counters["tweens"] = static_cast<double>(host::TweenManager::RunningCount());
}
BENCHMARK(BM_FrameWith500Tweens)->Unit(benchmark::kMicrosecond);

} // namespace
