#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// Raises a book-wide auto-play event by name, which AutoPlayEventReciever nodes receive.
class AutoPlayEvent : public Action {
public:
    WENDLE_NODE_INFO("Trigger AutoPlay Event", "AutoPlay", true)

    static inline host::RuntimeEvent<const std::string&> OnAutoPlayEventTriggered;

    std::string eventName;

    void Perform() override;
    std::string ToString() const override { return "Trigger \"" + eventName + "\""; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
