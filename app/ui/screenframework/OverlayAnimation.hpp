#pragma once
#include <functional>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tween/Tween.hpp"

namespace Orlind::App::Screens {

// An overlay's popup and background and the tweens that slide the one and fade the other. Opening or closing
// first kills the running tweens, so a reopen during the close slide is not undone when that slide would have
// ended; the reopen drops the pending close callback, whose close never finishes.
class OverlayAnimation {
public:
    static constexpr float OpenDelay = 0.05f;
    static constexpr float OpenDuration = 0.45f;
    static constexpr float FadeInDelay = 0.1f;
    static constexpr float FadeDuration = 0.5f;
    static constexpr float CloseDuration = 0.35f;
    static constexpr float BackgroundAlpha = 0.7f;
    static constexpr float PortraitOffset = 900;
    static constexpr float OtherOffset = 600;

    host::Ref<host::SceneObject> popupElement;
    host::Ref<host::SceneObject> backgroundElement;
    std::function<void()> onNextClose;

    void Open(host::Component& overlay);
    // `finished` runs on the overlay when the slide ends.
    void Close(host::Component& overlay, std::function<void()> onCloseAnimationFinish,
               std::function<void(host::Component&)> finished);
    // Deactivates the overlay's object, runs `onNextClose` when set, then clears it.
    void Finish(host::Component& overlay);
    void FadeBackground(float alpha);
    // The first hit tester on the overlay's object or above it.
    static void SetRaycasterEnabled(host::Component& overlay, bool enabled);

    void Fields(host::FieldVisitor& v);

private:
    void Kill();
    // The alpha of the background's picture colour.
    static void SetAlpha(const host::Ref<host::SceneObject>& backgroundElement, float alpha);
    host::Tween slide_;
    host::Tween fade_;
};

} // namespace Orlind::App::Screens
