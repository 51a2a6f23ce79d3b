#include "engine/nodes/bookflow/AppTriggerListener.hpp"

#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void AppTriggerListener::OnEnable() {
    token_ = trigger_.Subscribe([self = host::Ref<AppTriggerListener>(this)] {
        // A chain run by another listener of the same trigger may have disabled this one meanwhile.
        if (auto* listener = self.Get(); listener && listener->IsActiveAndEnabled())
            listener->Triggered();
    });
}

void AppTriggerListener::OnDisable() {
    Listener::OnDisable();
    trigger_.Unsubscribe(token_);
}

void AppTriggerListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("action", action);
}

} // namespace Wendle::Engine
