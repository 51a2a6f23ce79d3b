/*
 * Collects start functions and runs them in order; a standard exception from one is logged and the
 * next still runs.
 */
#include "runtime/AppStart.hpp"

#include <exception>
#include <vector>

#include "log/Log.hpp"

namespace host {
namespace {
// Filled during static initialisation only; read-only afterwards.
std::vector<AppStart::Hook>& Hooks() {
    // Built on first use, so static initialisers in other files can add hooks in any order.
    static std::vector<AppStart::Hook> hooks;
    return hooks;
}
} // namespace

bool AppStart::AddHook(Hook hook) {
    Hooks().push_back(hook);
    return true;
}

void AppStart::RunHooks() {
    for (Hook hook : Hooks()) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Exception(e, "app start hook");
        }
    }
}

} // namespace host
