#include "ui/UiState.hpp"

#include "objects/World.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {
namespace ui {

UiState* UiState::Get() {
    return RuntimeLocal<UiState>::Get();
}

void UiState::Install(Runtime& runtime, const std::shared_ptr<UiState>& state) {
    state->layoutHook = runtime.AddHook(FramePhase::Layout, [state] { state->LayoutPhase(); });
}

void UiState::LayoutPhase() {
    // Screen-space canvases follow the screen and their scale factor first, then the marked rebuilds run.
    auto list = canvases;
    for (auto& c : list)
        if (auto* live = c.Get())
            World::Guard(*live, "UpdateRootRect", [live] { live->UpdateRootRect(); });
    LayoutRebuilder::RunPendingRebuilds();
}

} // namespace ui
} // namespace host
