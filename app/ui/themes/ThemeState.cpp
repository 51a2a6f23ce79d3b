/*
 * Reaches the recolouring state through the runtime and ties its life to a frame hook.
 */
#include "app/ui/themes/ThemeState.hpp"

#include "app/ui/themes/StaticAppSettingsAsset.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Orlind::App {

ThemeState* ThemeState::Get() {
    return host::RuntimeLocal<ThemeState>::Get();
}

void ThemeState::Install(host::Runtime& runtime, const std::shared_ptr<ThemeState>& state) {
    // The callback does nothing; its captured pointer keeps the state alive.
    state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
}

} // namespace Orlind::App
