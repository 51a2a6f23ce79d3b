/*
 * Polls how the device is held and, on a turn to an allowed orientation, rotates the screen behind
 * a fade curtain. Control runs from Update through TransitionToOrientation, the rotate callback,
 * Settle and EndSettle to LiftCurtain, with OnDisable as a shortcut into EndSettle. isInTransition
 * covers the whole path and holds off polling, while settling covers only the part between
 * applying the orientation and telling the listeners. The static last orientation is shared by
 * both routes, so a fixed orientation set in the middle of a rotation is the one that remains and
 * is reported.
 */
#include "app/ui/orientation/DeviceOrientationManager.hpp"

#include "app/device/DeviceOrientationUtility.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace Orlind::App::Orientation {

using host::ScreenOrientation;
using Utility::DeviceOrientationUtility;

void DeviceOrientationManager::SetAllowedOrientations(ScreenOrientation orientation) {
    if (orientation == ScreenOrientation::AutoRotation) {
        // The last orientation stays and nothing is raised here; the next poll in Update compares
        // the device with it.
        autoRotateScreen = true;
        return;
    }
    autoRotateScreen = false;
    // Stored before the event is raised, so a listener that calls GetScreenOrientation already
    // gets the new value.
    SetCurrentOrientation(orientation);
    TriggerOrientationChangeListeners(orientation);
}

DeviceOrientationManager::Simplified DeviceOrientationManager::GetScreenOrientation() {
    return DeviceOrientationUtility::ToSimplified(lastKnownValidScreenOrientation);
}

ScreenOrientation DeviceOrientationManager::GetScreenOrientationFromSimplified(Simplified orientation) {
    // The simplified value does not say which way up the screen is, so one fixed side stands for
    // each shape; anything but Landscape gives Portrait.
    return orientation == Simplified::Landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

bool DeviceOrientationManager::AreOrientationsSameScreenWithOrNoKnownScreenWidth(ScreenOrientation oldOrientation,
                                                                                 ScreenOrientation newOrientation) {
    auto landscape = [](ScreenOrientation o) {
        return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
    };
    auto portrait = [](ScreenOrientation o) {
        return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    };
    if (landscape(oldOrientation) && landscape(newOrientation))
        return true;
    if (portrait(oldOrientation) && portrait(newOrientation))
        return true;
    // Reached only when the shapes do not match. Portrait to LandscapeLeft gives false, so Settle
    // watches the width; an old value that is neither portrait nor landscape, such as
    // AutoRotation, gives true, and Settle uses the short fixed wait.
    return !landscape(oldOrientation) && !portrait(oldOrientation);
}

void DeviceOrientationManager::Reset() {
    // Subscribers are dropped, not told, and the platform's orientation is left as it is; only the
    // static state goes back to its starting values.
    ScreenOrientationChanged.Clear();
    autoRotateScreen = true;
    lastKnownValidScreenOrientation = ScreenOrientation::Portrait;
}

void DeviceOrientationManager::SetCurrentOrientation(ScreenOrientation orientation) {
    // Raises no event: SetAllowedOrientations does so right after this call, a rotation only once
    // the screen has settled.
    lastKnownValidScreenOrientation = orientation;
    host::Device::SetScreenOrientation(orientation);
}

void DeviceOrientationManager::TriggerOrientationChangeListeners(ScreenOrientation orientation) {
    if (ScreenOrientationChanged.HasSubscribers())
        ScreenOrientationChanged.Raise(DeviceOrientationUtility::ToSimplified(orientation));
}

void DeviceOrientationManager::Awake() {
    // A fixed orientation also switches automatic rotation off, so Update does nothing until
    // SetAllowedOrientations is called with AutoRotation.
    SetAllowedOrientations(ScreenOrientation::Portrait);
    // Created at 2.0 real seconds, the component does not poll before 7.0.
    nextOrientationCheckTime = host::Clock::RealtimeSinceStartup() + InitialWait;
}

void DeviceOrientationManager::Update() {
    if (isInTransition || !autoRotateScreen || host::Clock::RealtimeSinceStartup() < nextOrientationCheckTime)
        return;
    const ScreenOrientation last = lastKnownValidScreenOrientation;
    const ScreenOrientation d = DeviceOrientationUtility::GetCurrentScreenOrientation(last);
    if (d != last) {
        const bool tablet = Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet;
        // Upside-down portrait needs its flag and a tablet. A refused orientation is not stored,
        // so the next poll compares against the same last one again.
        const bool allowed = (d == ScreenOrientation::Portrait && autorotatePortrait) ||
                             (d == ScreenOrientation::PortraitUpsideDown && autorotatePortraitUpsideDown && tablet) ||
                             (d == ScreenOrientation::LandscapeLeft && autorotateLandscapeLeft) ||
                             (d == ScreenOrientation::LandscapeRight && autorotateLandscapeRight);
        if (allowed)
            TransitionToOrientation(d);
    }
    // With the default interval a poll at 10.00 allows the next from 10.05 on, at most one per
    // frame.
    nextOrientationCheckTime = host::Clock::RealtimeSinceStartup() + OrientationCheckInterval;
}

void DeviceOrientationManager::TransitionToOrientation(ScreenOrientation orientation) {
    isInTransition = true;
    // Width and old orientation must be read before anything rotates: Settle compares against this
    // width to see that the new shape has arrived, and picks its wait by the old orientation.
    previousScreenWidth = host::Device::ScreenWidth();
    const ScreenOrientation old = host::Device::CurrentScreenOrientation();
    // The curtain calls back later, when this component may be gone. The callback therefore holds
    // Refs it can test, and its own copy of the duration, so that it can lower the curtain even
    // without the component.
    host::Ref<DeviceOrientationManager> self(this);
    host::Ref<Screens::Transition> curtainRef = transition;
    const float duration = transitionDuration;
    auto rotate = [self, curtainRef, duration, old, orientation] {
        if (!self || !self->IsActiveAndEnabled()) {
            // Disabled while the curtain rose: no rotation, and the curtain falls again so that input comes back.
            if (self)
                self->isInTransition = false;
            if (Screens::Transition* curtain = curtainRef.Get())
                curtain->FadeToTransparent(duration, nullptr);
            return;
        }
        // A fixed orientation set while the curtain rose was applied and raised already; it stays.
        const ScreenOrientation target = autoRotateScreen ? orientation : lastKnownValidScreenOrientation;
        SetCurrentOrientation(target);
        // Set before the task starts, so that a disable at any point of the wait makes OnDisable
        // finish the rotation.
        self->settling = true;
        self->StartTask(self->Settle(old, target));
    };
    if (Screens::Transition* curtain = transition.Get()) {
        curtain->FadeToOpaque(transitionDuration, rotate);
        return;
    }
    host::Log::Warning("DeviceOrientationManager has no curtain: the screen rotates in view.");
    // The same steps run at once; LiftCurtain then finds no curtain either and ends the transition
    // directly.
    rotate();
}

host::FrameTask DeviceOrientationManager::Settle(ScreenOrientation oldOrientation, ScreenOrientation newOrientation) {
    if (AreOrientationsSameScreenWithOrNoKnownScreenWidth(oldOrientation, newOrientation)) {
        host::Log::Info("Waiting for .2 secs");
        co_await host::WaitSeconds{SameShapeSettleTime};
    } else {
        const double start = host::Clock::UnscaledTime();
        // Checks once per frame and stops as soon as the width differs from the one before the
        // rotation. The time limit ends the wait when the width never changes, for otherwise the
        // curtain would stay up; unscaled time keeps that limit independent of the game's time
        // scale.
        while (host::Device::ScreenWidth() == previousScreenWidth && host::Clock::UnscaledTime() - start < MaxWidthWait)
            co_await host::NextFrameWait{};
    }
    EndSettle();
}

void DeviceOrientationManager::EndSettle() {
    // Cleared before the listeners run: one that disables this component would otherwise enter
    // EndSettle a second time through OnDisable. The listeners are told before the curtain starts
    // to lift.
    settling = false;
    // What was really applied last: a fixed orientation set during the rotation wins over its target.
    TriggerOrientationChangeListeners(lastKnownValidScreenOrientation);
    LiftCurtain();
}

// Disabling stops the settle task; the orientation was applied already, so its end runs here instead, and
// the curtain still falls.
void DeviceOrientationManager::OnDisable() {
    // When the curtain is still rising, settling is false and the rotate callback does the
    // clean-up instead.
    if (settling)
        EndSettle();
}

void DeviceOrientationManager::LiftCurtain() {
    Screens::Transition* curtain = transition.Get();
    if (!curtain) {
        isInTransition = false;
        return;
    }
    host::Ref<DeviceOrientationManager> self(this);
    // isInTransition stays true until the fade has finished, so no new rotation starts while the
    // curtain is still falling.
    curtain->FadeToTransparent(transitionDuration, [self] {
        if (self)
            self->isInTransition = false;
    });
}

void DeviceOrientationManager::Fields(host::FieldVisitor& v) {
    v.Field("transition", transition);
    v.Field("transitionDuration", transitionDuration);
    v.Field("OrientationCheckInterval", OrientationCheckInterval);
    // These four flags start as false; until scene data or code sets one, Update finds no
    // orientation it may turn to.
    v.Field("autorotatePortrait", autorotatePortrait);
    v.Field("autorotatePortraitUpsideDown", autorotatePortraitUpsideDown);
    v.Field("autorotateLandscapeLeft", autorotateLandscapeLeft);
    v.Field("autorotateLandscapeRight", autorotateLandscapeRight);
}

HOST_REGISTER_COMPONENT(DeviceOrientationManager, "DeviceOrientationManager");

} // namespace Orlind::App::Orientation
