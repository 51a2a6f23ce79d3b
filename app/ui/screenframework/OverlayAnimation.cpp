/*
 * Plays an overlay's opening and closing as two tweens, one moving the popup and one fading the
 * background. Opening activates the object and slides the popup up; closing slides it down and
 * then calls `finished`, through which Overlay reaches Finish to deactivate the object and run the
 * pending callback. Both directions share the tween handles and `onNextClose`, so each starts by
 * killing the tweens and replacing the callback.
 */
#include "app/ui/screenframework/OverlayAnimation.hpp"

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "tween/Tweens.hpp"
#include "ui/Graphic.hpp"
#include "ui/events/GraphicRaycaster.hpp"

namespace Orlind::App::Screens {

void OverlayAnimation::Kill() {
    slide_.Kill();
    fade_.Kill();
}

void OverlayAnimation::Open(host::Component& overlay) {
    Kill();
    onNextClose = nullptr;
    overlay.GetObject().SetActive(true);
    // The fade below waits for FadeInDelay, so the alpha is zeroed now; otherwise the background
    // could show its earlier alpha until then.
    FadeBackground(0);
    host::Ref<host::Component> self(&overlay);
    if (host::SceneObject* popup = popupElement.Get()) {
        popup->SetLocalPosition({0, 0, 0});
        // The popup starts below its resting place, at y -900 in portrait and -600 otherwise. With
        // the delay, the slide spans 0.05 s to 0.5 s and the fade 0.1 s to 0.6 s.
        const float d = host::Device::CurrentScreenOrientation() == host::ScreenOrientation::Portrait ? PortraitOffset
                                                                                                      : OtherOffset;
        slide_ = host::Tweens::MoveLocal(*popup, {0, -d, 0}, {0, 0, 0}, OpenDuration)
                     .SetDelay(OpenDelay)
                     .SetEase(host::Ease::OutBack)
                     .OnStart([self] {
                         if (self)
                             SetRaycasterEnabled(*self, false);
                     })
                     .OnComplete([self] {
                         if (self)
                             SetRaycasterEnabled(*self, true);
                     });
    }
    // The step function captures a copy of the background reference and not `this`, so it does not
    // depend on this object still existing.
    fade_ = host::Tweens::Value(overlay.GetObject(), 0, BackgroundAlpha, FadeDuration,
                                [background = backgroundElement](float v) { SetAlpha(background, v); })
                .SetDelay(FadeInDelay)
                .SetEase(host::Ease::OutQuint);
}

void OverlayAnimation::Close(host::Component& overlay, std::function<void()> onCloseAnimationFinish,
                             std::function<void(host::Component&)> finished) {
    Kill();
    // Stored before the slide is set up: without a popup, `finished` runs inside this call, and
    // Finish takes the callback from here.
    onNextClose = std::move(onCloseAnimationFinish);
    host::Ref<host::Component> self(&overlay);
    if (host::SceneObject* popup = popupElement.Get()) {
        slide_ = host::Tweens::MoveLocal(*popup, {0, -OtherOffset, 0}, CloseDuration)
                     .SetEase(host::Ease::InQuart)
                     .OnStart([self] {
                         if (self)
                             SetRaycasterEnabled(*self, false);
                     })
                     .OnComplete([self, finished] {
                         if (self)
                             finished(*self);
                     });
    } else {
        finished(overlay);
    }
    fade_ = host::Tweens::Value(overlay.GetObject(), BackgroundAlpha, 0, FadeDuration,
                                [background = backgroundElement](float v) { SetAlpha(background, v); })
                .SetEase(host::Ease::OutQuint);
}

void OverlayAnimation::Finish(host::Component& overlay) {
    overlay.GetObject().SetActive(false);
    // The callback is moved out and the member cleared before the call, so a callback that closes
    // this overlay again can store a new one without it being wiped afterwards.
    auto callback = std::move(onNextClose);
    onNextClose = nullptr;
    if (callback)
        callback();
}

void OverlayAnimation::FadeBackground(float alpha) {
    SetAlpha(backgroundElement, alpha);
}

void OverlayAnimation::SetAlpha(const host::Ref<host::SceneObject>& backgroundElement, float alpha) {
    if (host::SceneObject* background = backgroundElement.Get())
        if (auto* graphic = background->GetComponent<host::Graphic>()) {
            // Read, change and write back, so that red, green and blue survive.
            host::Color c = graphic->GetColor();
            c.a = alpha;
            graphic->SetColor(c);
        }
}

void OverlayAnimation::SetRaycasterEnabled(host::Component& overlay, bool enabled) {
    if (auto* raycaster = overlay.GetObject().GetComponentInParent<host::GraphicRaycaster>())
        raycaster->SetEnabled(enabled);
}

void OverlayAnimation::Fields(host::FieldVisitor& v) {
    v.Field("popupElement", popupElement);
    v.Field("backgroundElement", backgroundElement);
}

} // namespace Orlind::App::Screens
