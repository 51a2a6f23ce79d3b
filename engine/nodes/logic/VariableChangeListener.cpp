/*
 * Ties a store subscription to the time the node is enabled: OnEnable subscribes and keeps the
 * store, name and token, and OnDisable uses those three to unsubscribe.
 */
#include "engine/nodes/logic/VariableChangeListener.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void VariableChangeListener::OnEnable() {
    Store* found = Store::Find(store);
    if (!found)
        return;
    // The store and name are remembered as they were at subscription, so editing the public fields
    // while enabled does not break the later removal.
    subscribedStore_ = host::Ref<Store>(found);
    subscribedName_ = variableName;
    // The callback holds a reference instead of a bare this, so it does nothing once the listener
    // is gone.
    token_ = found->SubscribeToChange(subscribedName_, [self = host::Ref<VariableChangeListener>(this)] {
        if (auto* listener = self.Get())
            listener->Trigger(listener->onChange);
    });
}

void VariableChangeListener::OnDisable() {
    Listener::OnDisable();
    // The store may have been destroyed first, in which case there is nothing to remove.
    if (Store* subscribed = subscribedStore_.Get())
        subscribed->UnsubscribeToChange(subscribedName_, token_);
    // Clearing the reference keeps a second disable from unsubscribing again.
    subscribedStore_.Reset();
    token_ = {};
}

std::string VariableChangeListener::ToString() const {
    return "When \"" + variableName + "\" changes";
}

std::vector<FieldAnnotation> VariableChangeListener::FieldAnnotations() const {
    auto list = Listener::FieldAnnotations();
    list.push_back({"variableName", FieldAnnotation::Kind::VariableRef, "", true, {}, {}, {}});
    return list;
}

void VariableChangeListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("variableName", variableName);
    v.Field("onChange", onChange);
    v.Field("store", store);
}

HOST_REGISTER_COMPONENT(VariableChangeListener, "Wendle.Engine.VariableChangeListener");

} // namespace Wendle::Engine
