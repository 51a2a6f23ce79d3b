#pragma once
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "device/ScreenOrientation.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Screens {
class Transition;
}

namespace Orlind::App::Orientation {

// Keeps the platform's screen orientation fixed and rotates the interface itself: when automatic rotation is
// allowed it polls how the device is held and, on a turn to an allowed orientation, switches the platform
// orientation behind the fade curtain, waits for the new screen shape, tells every listener and lifts the
// curtain. The static side (event, allowed orientations, the orientation last applied) lives for the app.
class DeviceOrientationManager : public host::Component {
public:
    using Simplified = Utility::SimplifiedScreenOrientation;

    // The wait after a rotation that keeps the screen's shape (landscape left to right): nothing else moves,
    // so a short settle is enough.
    static constexpr float SameShapeSettleTime = 0.2f;
    // The longest wait, in unscaled time, for the screen width to change after a change of shape.
    static constexpr float MaxWidthWait = 1.5f;
    // No poll before this many real seconds after the component is created.
    static constexpr float InitialWait = 5.0f;

    static inline host::RuntimeEvent<Simplified> ScreenOrientationChanged;

    host::Ref<Screens::Transition> transition;
    float transitionDuration = 0.25f;
    float OrientationCheckInterval = 0.05f;
    bool autorotatePortrait = false;
    bool autorotatePortraitUpsideDown = false;
    bool autorotateLandscapeLeft = false;
    bool autorotateLandscapeRight = false;

    // Automatic rotation turns polling on; a fixed orientation turns it off and is applied at once, without
    // the curtain, and raised.
    static void SetAllowedOrientations(host::ScreenOrientation orientation);
    static Simplified GetScreenOrientation();
    static host::ScreenOrientation GetScreenOrientationFromSimplified(Simplified orientation);
    static bool AutoRotateScreen() { return autoRotateScreen; }
    static host::ScreenOrientation LastKnownValidScreenOrientation() { return lastKnownValidScreenOrientation; }
    static bool AreOrientationsSameScreenWithOrNoKnownScreenWidth(host::ScreenOrientation oldOrientation,
                                                                  host::ScreenOrientation newOrientation);
    static void Reset();

    void TransitionToOrientation(host::ScreenOrientation orientation);
    bool IsInTransition() const { return isInTransition; }

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    static void SetCurrentOrientation(host::ScreenOrientation orientation);
    static void TriggerOrientationChangeListeners(host::ScreenOrientation orientation);
    host::FrameTask Settle(host::ScreenOrientation oldOrientation, host::ScreenOrientation newOrientation);
    void EndSettle();
    void LiftCurtain();

    static inline host::RuntimeValue<bool> autoRotateScreen{true};
    static inline host::RuntimeValue<host::ScreenOrientation> lastKnownValidScreenOrientation{
        host::ScreenOrientation::Portrait};

    double nextOrientationCheckTime = 0;
    bool isInTransition = false;
    // The orientation is applied and the settle task runs.
    bool settling = false;
    int previousScreenWidth = 0;
};

} // namespace Orlind::App::Orientation
