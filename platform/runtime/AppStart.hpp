#pragma once
#include <functional>

#include "registry/ComponentRegistry.hpp"

namespace host {

// Steps that run once for every runtime when the app starts, before the first scene loads (adapters that
// register with the runtime's facilities). Hooks are added at static initialisation, like component
// types, and run in the order they were added.
class AppStart {
public:
    using Hook = void (*)();
    static bool AddHook(Hook hook);
    static void RunHooks();
};

#define HOST_APP_START_HOOK(FUNCTION)                                                                                  \
    static const bool HOST_CONCAT(host_app_start_hook_, __COUNTER__) = ::host::AppStart::AddHook(FUNCTION)

} // namespace host
