#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/World.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace Vask::Util {

// The base of managers whose one instance is found among the loaded scene objects; it never creates one.
template <class T> class Singleton : public host::Component {
public:
    bool dontDestroyOnLoad = false;

    // The cached instance while it lives; otherwise the first active T of the loaded scenes (then cached).
    static T* Instance() {
        if (T* cached = instance_.Value().Get())
            return cached;
        if (!host::World::Exists())
            return nullptr;
        T* found = host::FindFirstObjectByType<T>();
        if (found)
            instance_ = host::Ref<T>(found);
        return found;
    }
    static void ResetInstance() { instance_.Reset(); }

    void Fields(host::FieldVisitor& v) override { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

protected:
    // Subclasses that override these run the base step first.
    void Awake() override {
        if (dontDestroyOnLoad)
            host::DontDestroyOnLoad(GetObject());
    }
    // Whichever instance of T goes, the cache is cleared; the next Instance() searches again.
    void OnDestroy() override { instance_.Reset(); }

private:
    static inline host::RuntimeValue<host::Ref<T>> instance_;
};

} // namespace Vask::Util
