#pragma once
#include "app/ui/screenframework/ScreenController.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "scenes/SceneManager.hpp"

namespace Orlind::App::Screens {

// The registered instance of a screen or overlay class T.
template <class T> class ScreenInstances {
public:
    // The held instance; when none is held (or it was destroyed), the one Find gives, kept.
    T* Instance() {
        if (T* held = held_.Get())
            return held;
        T* found = Find();
        held_ = host::Ref<T>(found);
        return found;
    }
    void Set(T* value) { held_ = host::Ref<T>(value); }
    void Kill() {
        if (T* held = Instance())
            if (host::Scene* scene = held->GetObject().GetScene())
                host::SceneManager::UnloadSceneAsync(scene);
        held_.Reset();
    }

    // Among the screen controllers of the loaded scenes on active objects, the first that owns a T.
    static T* Find() {
        for (auto* controller : host::FindObjectsByType<ScreenController>())
            if (auto* owned = dynamic_cast<T*>(controller->Screen()))
                return owned;
        return nullptr;
    }

private:
    host::Ref<T> held_;
};

} // namespace Orlind::App::Screens
