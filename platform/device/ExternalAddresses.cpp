/*
 * Keeps the addresses the app opened, and the event that announces them, in one state object per
 * runtime. OpenURL logs first, so the log line appears even without a runtime.
 */
#include <stdexcept>

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {
namespace {
// The addresses the app opened during this runtime.
struct OpenedAddresses {
    std::vector<std::string> addresses;
    Event<const std::string&> opened;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<OpenedAddresses>& state) {
        // The hook does nothing when it runs; its capture shares ownership of the state, which
        // therefore lives at least as long as the hook.
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

void Device::OpenURL(const std::string& address) {
    Log::Info("Opening the external address " + address);
    auto* state = RuntimeLocal<OpenedAddresses>::Get();
    if (!state)
        return;
    // Recorded before the event is raised, so a handler that calls OpenedURLs already finds this
    // address.
    state->addresses.push_back(address);
    state->opened.Raise(address);
}

std::vector<std::string> Device::OpenedURLs() {
    auto* state = RuntimeLocal<OpenedAddresses>::Get();
    return state ? state->addresses : std::vector<std::string>{};
}

Event<const std::string&>& Device::URLOpened() {
    auto* state = RuntimeLocal<OpenedAddresses>::Get();
    if (!state)
        throw std::logic_error("Opened addresses are announced only while a runtime exists.");
    return state->opened;
}

} // namespace host
