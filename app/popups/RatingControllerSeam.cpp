/*
 * Keeps one shared rating controller per runtime and lends it out as a plain pointer.
 */
#include "app/popups/RatingControllerSeam.hpp"

#include <string>

#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Orlind::App::Popups {
namespace {
struct InstalledController {
    std::shared_ptr<IRatingController> controller;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<InstalledController>& state) {
        // The hook does nothing when it runs: its capture keeps the state alive for as long as the
        // runtime holds the hook.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

void RatingControllerSeam::Install(std::shared_ptr<IRatingController> controller) {
    if (auto* state = host::RuntimeLocal<InstalledController>::Get())
        state->controller = std::move(controller);
}

// The pointer is borrowed and may dangle after the next Install, so callers fetch it for each use.
IRatingController* RatingControllerSeam::Current(const char* use) {
    auto* state = host::RuntimeLocal<InstalledController>::Get();
    if (state && state->controller)
        return state->controller.get();
    host::Log::Warning(std::string("No rating controller is installed: ") + use + " does nothing.");
    return nullptr;
}

} // namespace Orlind::App::Popups
