// Text on real fonts: 1,000 labels of 100 characters laid out, against HarfBuzz shaping the same texts alone.
#include <benchmark/benchmark.h>
#include <hb.h>

#include <chrono>
#include <string>
#include <vector>

#include "render/FontLibrary.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace {

constexpr int kLabels = 1000;
constexpr size_t kCharacters = 100;
const char* kFaceFolder = "/usr/share/fonts/truetype/dejavu";

// Distinct reader-like texts of exactly 100 characters.
std::vector<std::string> Texts() {
    const char* words[] = {"lantern", "owl",   "meadow", "moon", "garden", "fox",   "whispers", "under",
                           "the",     "quiet", "hill",   "cove", "river",  "light", "sleepy",   "stars"};
    std::vector<std::string> texts;
    // The fixed seed gives the same 1,000 texts on every run, so results can be compared between
    // runs.
    unsigned seed = 7;
    for (int i = 0; i < kLabels; ++i) {
        std::string t;
        while (t.size() < kCharacters) {
            // A linear congruential step; unsigned overflow wraps by definition. The word index
            // comes from bit 16 upwards because the low bits of such a generator repeat after very
            // few steps.
            seed = seed * 1103515245u + 12345u;
            if (!t.empty())
                t += ' ';
            t += words[(seed >> 16) % 16];
        }
        // The loop ends at 100 characters or more, so the last word may run over: at 98, adding a
        // space and "moon" gives 103, cut back to 100. The words are plain ASCII, so cutting at a
        // byte never splits a character.
        t.resize(kCharacters);
        texts.push_back(t);
    }
    return texts;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Per iteration: every label laid out again (markup, shaping, bidirectional order, line breaks, placement), then
// the same texts shaped by HarfBuzz alone on the same face; layout_over_shaping is the ratio of the two times.
void BM_LayOut1000LabelsAgainstShapingAlone(benchmark::State& state) {
    host::Runtime rt;
    host::FontLibrary::SetFolder(kFaceFolder);
    auto texts = Texts();
    host::SceneBuilder b("Labels");
    auto& canvas = b.Add<host::RectTransform>(b.Object("Canvas"));
    b.Add<host::Canvas>(canvas.GetObject());
    std::vector<host::RichTextLabel*> labels;
    for (const auto& text : texts) {
        auto& o = b.Object("Label", &canvas.GetObject());
        b.Add<host::RectTransform>(o, {{"sizeDelta", {300, 200}}});
        labels.push_back(&b.Add<host::RichTextLabel>(o, {{"text", text}, {"fontSize", 20}}));
    }
    b.Build();
    // Looked up before the HarfBuzz buffer is created, so the early return has nothing to release.
    auto face = host::FontLibrary::Face(host::FontLibrary::DefaultFaceFile);
    if (!face) {
        state.SkipWithError("DejaVu Sans is not installed (scripts/setup.sh)");
        return;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    double layoutTime = 0, shapingTime = 0;
    size_t drawn = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (auto* label : labels) {
            // The texts do not change between iterations, so the layout has to be forced to be
            // done again.
            label->ForceMeshUpdate();
            drawn += static_cast<size_t>(label->CharacterCount());
        }
        auto t1 = std::chrono::steady_clock::now();
        for (const auto& text : texts) {
            // After shaping, the buffer holds glyphs and not text, so it must be cleared before
            // the next text goes in. Clearing also drops the script, direction and language, which
            // is why they are guessed again for each text.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(face->Shaper(), buffer, nullptr, 0);
            benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
        }
        auto t2 = std::chrono::steady_clock::now();
        layoutTime += Seconds(t1 - t0);
        shapingTime += Seconds(t2 - t1);
        // Only the layout span is reported as the benchmark's time; shaping appears only through
        // the ratio.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    hb_buffer_destroy(buffer);
    // A ratio of summed times, so long iterations weigh more: 30 ms of layout over 20 ms of
    // shaping gives 1.5.
    state.counters["layout_over_shaping"] = layoutTime / shapingTime;
    state.counters["characters"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayOut1000LabelsAgainstShapingAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
