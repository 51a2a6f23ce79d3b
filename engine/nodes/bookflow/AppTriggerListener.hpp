#pragma once
#include "engine/graph/Listener.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// A listener that starts its chain when the app raises one of its static triggers, only while the node
// is enabled on an active object.
class AppTriggerListener : public Listener {
public:
    host::Ref<Action> action;

    void Fields(host::FieldVisitor& v) override;

protected:
    explicit AppTriggerListener(const host::RuntimeEvent<>& trigger) : trigger_(trigger) {}
    void OnEnable() override;
    void OnDisable() override;
    // Runs the chain; subclasses add what follows it.
    virtual void Triggered() { Trigger(action); }

private:
    const host::RuntimeEvent<>& trigger_;
    host::EventToken token_;
};

} // namespace Wendle::Engine
