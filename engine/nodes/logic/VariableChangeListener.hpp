#pragma once
#include <string>

#include "engine/graph/Listener.hpp"
#include "engine/store/Store.hpp"
#include "event/Event.hpp"

namespace Wendle::Engine {

// Starts its chain every time a store variable is set or reset, while its object is active.
class VariableChangeListener : public Listener {
public:
    WENDLE_NODE_INFO("Expect Variable Change", "Logic", false)

    std::string variableName;
    host::Ref<Action> onChange;
    host::Ref<Store> store;

    std::string ToString() const override;
    std::vector<FieldAnnotation> FieldAnnotations() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    // Subscribes to the variable's changes; with no store it does nothing.
    void OnEnable() override;
    // Removes the same subscription, after the node's usual disable step.
    void OnDisable() override;

private:
    host::Ref<Store> subscribedStore_;
    std::string subscribedName_;
    host::EventToken token_;
};

} // namespace Wendle::Engine
