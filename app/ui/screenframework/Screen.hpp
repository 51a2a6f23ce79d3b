#pragma once
#include "app/ui/screenframework/ScreenBase.hpp"
#include "app/ui/screenframework/ScreenController.hpp"
#include "app/ui/screenframework/ScreenInstances.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Screens {

// Whether screen class T lifts the curtain itself once its content is ready; a screen that does specialises it.
template <class T> struct ControlsOwnFadeIn { static constexpr bool value = false; };

// The base of screen class T: one registered instance, found again in the loaded scenes when it is gone.
template <class T> class Screen : public ScreenBase {
public:
    static T* Instance() { return instance_->Instance(); }
    static T* FindInstance() { return ScreenInstances<T>::Find(); }
    // Unloads the scene that holds the instance (not awaited) and forgets it.
    static void KillInstance() { instance_->Kill(); }

    void RegisterInstance() override {
        instance_->Set(static_cast<T*>(this));
        if (GetComponent<FirstScreen>())
            SetActiveScreen(Instance());
    }
    bool ScreenControlsOwnFadeIn() const override { return ControlsOwnFadeIn<T>::value; }
    void GoTo() override { SwitchTo(*this); }

private:
    static inline host::RuntimeValue<ScreenInstances<T>> instance_;
};

} // namespace Orlind::App::Screens
