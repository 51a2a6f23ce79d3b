#pragma once
#include <memory>

#include "runtime/Runtime.hpp"

namespace host {

// State of a facility that lives exactly as long as the current Runtime. The runtime's frame hooks own it:
// Get() creates it on first use (calling T::Install with the runtime and the shared state, which adds
// the facility's hooks, each holding a share), and it is freed with the runtime's hooks, after the world.
// Without a runtime, Get() gives nullptr.
template <class T> class RuntimeLocal {
public:
    static T* Get() {
        if (auto live = Slot().lock())
            return live.get();
        if (!Runtime::Exists())
            return nullptr;
        auto state = std::make_shared<T>();
        Slot() = state;
        T::Install(Runtime::Current(), state);
        return state.get();
    }

private:
    static std::weak_ptr<T>& Slot() {
        static std::weak_ptr<T> slot;
        return slot;
    }
};

} // namespace host
