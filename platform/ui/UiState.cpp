/*
 * Holds the runtime's canvas update pass and the queues feeding it. Components register for layout
 * or graphic rebuilds, and the Layout frame phase or a forced update drains both queues: root
 * rects first, then layout, then graphics. Each stage relies on the sizes the one before it
 * settled.
 */
#include "ui/UiState.hpp"

#include "objects/World.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasUpdate.hpp"
#include "ui/LayoutRebuildHooks.hpp"

namespace host {
namespace ui {

UiState* UiState::Get() {
    return RuntimeLocal<UiState>::Get();
}

void UiState::Install(Runtime& runtime, const std::shared_ptr<UiState>& state) {
    // The hook's copy of the shared pointer keeps the state alive for as long as the hook holds
    // its callback.
    state->layoutHook = runtime.AddHook(FramePhase::Layout, [state] { state->LayoutPhase(); });
}

namespace {
template <class F> void Each(const std::vector<Ref<Component>>& list, const char* step, F&& call) {
    for (auto& r : list)
        if (auto* c = r.Get())
            if (auto* e = dynamic_cast<ICanvasElement*>(c))
                World::Guard(*c, step, [&] { call(*e); });
}
} // namespace

void UiState::LayoutPhase() {
    if (updatingCanvases)
        return; // a forced update from inside a callback of this one
    updatingCanvases = true;
    // Screen-space canvases follow the screen and their scale factor first, then the marked rebuilds run.
    auto list = canvases;
    for (auto& c : list)
        if (auto* live = c.Get())
            World::Guard(*live, "UpdateRootRect", [live] { live->UpdateRootRect(); });
    // Taking the queue leaves an empty one behind, so elements registered during these callbacks
    // wait for the next pass.
    auto layout = std::move(layoutQueue);
    layoutQueue.clear();
    Each(layout, "Rebuild", [](ICanvasElement& e) { e.Rebuild(CanvasUpdate::Prelayout); });
    LayoutRebuildHooks::RunPending();
    Each(layout, "Rebuild", [](ICanvasElement& e) { e.Rebuild(CanvasUpdate::PostLayout); });
    Each(layout, "LayoutComplete", [](ICanvasElement& e) { e.LayoutComplete(); });
    // Taken only after layout, so graphics that layout made dirty are rebuilt in this same pass.
    auto graphics = std::move(graphicQueue);
    graphicQueue.clear();
    Each(graphics, "Rebuild", [](ICanvasElement& e) { e.Rebuild(CanvasUpdate::PreRender); });
    Each(graphics, "GraphicUpdateComplete", [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
    updatingCanvases = false;
}

} // namespace ui

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component& element) {
    if (auto* s = ui::UiState::Get(); s && dynamic_cast<ICanvasElement*>(&element))
        ui::AddOnce(s->layoutQueue, element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component& element) {
    if (auto* s = ui::UiState::Get(); s && dynamic_cast<ICanvasElement*>(&element))
        ui::AddOnce(s->graphicQueue, element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
    auto* s = ui::UiState::Get();
    // True during the whole pass, graphic rebuilds included.
    return s && s->updatingCanvases;
}

void CanvasUpdateRegistry::ForceUpdateCanvases() {
    // Does nothing when called from inside a running pass, which carries on by itself.
    if (auto* s = ui::UiState::Get())
        s->LayoutPhase();
}

} // namespace host
