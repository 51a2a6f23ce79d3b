#pragma once
#include "engine/graph/Listener.hpp"
#include "event/Event.hpp"

namespace Wendle::Engine {

// A listener that starts its chain when the app raises one of its static triggers, only while the node
// is enabled on an active object.
class AppTriggerListener : public Listener {
public:
    host::Ref<Action> action;

    void Fields(host::FieldVisitor& v) override;

protected:
    explicit AppTriggerListener(host::Event<>& trigger) : trigger_(trigger) {}
    void OnEnable() override;
    void OnDisable() override;
    // Runs the chain; subclasses add what follows it.
    virtual void Triggered() { Trigger(action); }

private:
    host::Event<>& trigger_;
    host::EventToken token_;
};

} // namespace Wendle::Engine
