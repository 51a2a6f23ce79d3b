#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// Raises a book-wide event by name; nothing in the system subscribes to it.
class TriggerSystemEvent : public Action {
public:
    WENDLE_NODE_INFO("Trigger System Event", "Logic", true)

    static inline host::RuntimeEvent<const std::string&> OnSystemEventTriggered;
    static void ResetStatics() { OnSystemEventTriggered.Clear(); }

    std::string eventName;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
