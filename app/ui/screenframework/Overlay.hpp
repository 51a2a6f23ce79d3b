#pragma once
#include <functional>

#include "app/ui/screenframework/OverlayAnimation.hpp"
#include "app/ui/screenframework/OverlayBase.hpp"
#include "app/ui/screenframework/ScreenInstances.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Screens {

// The base of overlay class T: one registered instance, and a popup that slides in over a dimmed background.
template <class T> class Overlay : public OverlayBase, public IOverlay {
public:
    static T* Instance() { return instance_->Instance(); }
    static T* FindInstance() { return ScreenInstances<T>::Find(); }
    static void KillInstance() { instance_->Kill(); }

    void RegisterInstance() override { instance_->Set(static_cast<T*>(this)); }
    void Open() override { animation_.Open(*this); }
    void Close(std::function<void()> onCloseAnimationFinish) override {
        animation_.Close(*this, std::move(onCloseAnimationFinish),
                         [](host::Component& c) { static_cast<Overlay&>(c).OnCloseAnimationFinished(); });
    }
    void Close() { Close(nullptr); }

    void FadeBackground(float alpha) { animation_.FadeBackground(alpha); }
    void DisableGraphicsRaycaster() { OverlayAnimation::SetRaycasterEnabled(*this, false); }
    void EnableGraphicsRaycaster() { OverlayAnimation::SetRaycasterEnabled(*this, true); }

    void Fields(host::FieldVisitor& v) override { animation_.Fields(v); }
    OverlayAnimation& Animation() { return animation_; }

protected:
    // Deactivates the overlay, then runs the callback of the close that ended, once.
    virtual void OnCloseAnimationFinished() { animation_.Finish(*this); }

private:
    OverlayAnimation animation_;
    static inline host::RuntimeValue<ScreenInstances<T>> instance_;
};

} // namespace Orlind::App::Screens
