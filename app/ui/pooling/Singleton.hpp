#pragma once
#include <string>
#include <typeindex>
#include <vector>

#include "log/Log.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Pooling {

// Base of a component that exists once: Instance() finds it in the loaded scenes, or creates it (on an object
// of its own that survives scene loads) when there is none.
template <class T> class Singleton : public host::Component {
public:
    // The one T. When none is held: the one active T of the loaded scenes; when there are several, all of
    // their objects are destroyed (an error) and a new one is made, as when there is none.
    static T& Instance();
    static void SetInstance(T* value) { instance = host::Ref<T>(value); }
    // The held instance while it lives, without finding or making one.
    static T* Existing() { return instance.Value().Get(); }
    // Forgets the held instance (tests).
    static void ResetInstance() { instance.Reset(); }

    // The registered type name of T, which also names its object.
    static std::string ClassName() {
        const auto* entry = host::ComponentRegistry::Find(std::type_index(typeid(T)));
        return entry ? entry->name : typeid(T).name();
    }

private:
    static inline host::RuntimeValue<host::Ref<T>> instance;
};

template <class T> T& Singleton<T>::Instance() {
    if (T* held = instance.Value().Get())
        return *held;
    const std::string name = ClassName();
    std::vector<T*> found = host::FindObjectsByType<T>(false);
    if (found.size() == 1) {
        instance = host::Ref<T>(found[0]);
        found[0]->GetObject().SetName(name);
        return *found[0];
    }
    if (found.size() > 1) {
        host::Log::Error("Class " + name +
                         " exists multiple times in violation of singleton pattern. Destroying all copies");
        for (T* copy : found)
            host::Destroy(&copy->GetObject());
    }
    host::SceneObject& object = host::World::Current().CreateObject(name);
    T& created = object.AddComponent<T>();
    host::DontDestroyOnLoad(object);
    instance = host::Ref<T>(&created);
    return created;
}

} // namespace Orlind::App::Pooling
