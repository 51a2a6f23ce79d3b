#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Utility {

// Relays the operating system's low-memory warning to ReceivedMemoryWarning while it is enabled.
class MemoryWatcher : public host::Component {
public:
    static inline host::RuntimeEvent<> ReceivedMemoryWarning;
    // Forgets every subscriber (tests).

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken lowMemoryToken_;
};

} // namespace Orlind::App::Utility
