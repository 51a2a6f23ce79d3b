#pragma once
#include <functional>
#include <vector>

#include "input/EventInterfaces.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"

namespace host {

// Delivery of pointer events to handler components.
class ExecuteEvents {
public:
    // Calls `call` on every enabled component of `target` that implements I, each guarded; true when any.
    template <class I>
    static bool Execute(SceneObject* target, PointerEventData& data, void (I::*method)(PointerEventData&)) {
        if (!target || !target->IsAlive() || !target->ActiveInHierarchy())
            return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->ComponentList())
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (auto* c = h.Get())
                World::Guard(*c, "pointer event", [&] { (dynamic_cast<I*>(c)->*method)(data); });
        return !handlers.empty();
    }
    // The object, from `start` upwards, that has an enabled handler of I; nullptr when none.
    template <class I> static SceneObject* GetEventHandler(SceneObject* start) {
        for (SceneObject* o = start; o; o = o->Parent())
            if (CanHandle<I>(*o))
                return o;
        return nullptr;
    }
    // Executes on the first handler from `start` upwards; returns that object or nullptr.
    template <class I>
    static SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& data,
                                         void (I::*method)(PointerEventData&)) {
        SceneObject* handler = GetEventHandler<I>(start);
        if (handler)
            Execute<I>(handler, data, method);
        return handler;
    }
    template <class I> static bool CanHandle(const SceneObject& o) {
        if (!o.IsAlive() || !o.ActiveInHierarchy())
            return false;
        for (auto& c : o.ComponentList())
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return true;
        return false;
    }
};

} // namespace host
