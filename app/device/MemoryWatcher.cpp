#include "app/device/MemoryWatcher.hpp"

#include "device/Device.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Utility {

void MemoryWatcher::OnEnable() {
    if (!lowMemoryToken_)
        lowMemoryToken_ = host::Device::lowMemory.Subscribe([] {
            if (ReceivedMemoryWarning.HasSubscribers())
                ReceivedMemoryWarning.Raise();
        });
}

void MemoryWatcher::OnDisable() {
    host::Device::lowMemory.Unsubscribe(lowMemoryToken_);
    lowMemoryToken_ = {};
}

HOST_REGISTER_COMPONENT(MemoryWatcher, "MemoryWatcher");

} // namespace Orlind::App::Utility
