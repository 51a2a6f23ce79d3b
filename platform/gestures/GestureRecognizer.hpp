#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "input/Touch.hpp"
#include "math/Math.hpp"

namespace host {

enum class GestureState { Possible, Began, Executing, Ended, Failed };

// One gesture recogniser. The gesture service feeds it the frame's touches; tests may also drive it
// directly by setting its values and calling Drive(state). Either way StateUpdated is called with the
// recogniser after each change of state and on every Executing frame.
//
// Units: positions, focus and deltas in screen pixels from the bottom-left corner; velocity and speed in
// pixels per second, measured over the touch samples of the last VelocityWindow seconds; elapsed time in
// seconds since the first touch of the gesture; thresholds in inches, turned into pixels with the
// screen's density (DefaultDpi when the device reports none).
class GestureRecognizer {
public:
    static constexpr float DefaultDpi = 160;
    static constexpr double VelocityWindow = 0.1;

    virtual ~GestureRecognizer() = default;

    GestureState state = GestureState::Possible;
    float focusX = 0, focusY = 0;
    float deltaX = 0, deltaY = 0;
    float velocityX = 0, velocityY = 0;
    float elapsedSeconds = 0;
    // Runs together with every other recogniser. Otherwise a discrete recogniser (tap, long press) cannot
    // begin while another recogniser is under way, and a continuous one (scale, pan) ends the discrete
    // ones that are still possible when it begins; continuous recognisers always run together.
    bool allowSimultaneousWithAll = false;
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouchesToTrack = 2;
    // Removed from the service while under way, the recogniser reports Ended (with no movement) instead of
    // going back to Possible silently, so that its handler never stays mid-gesture.
    bool endsWhenRemoved = false;
    std::function<void(GestureRecognizer&)> StateUpdated;

    float Speed() const;
    bool InProgress() const { return state == GestureState::Began || state == GestureState::Executing; }
    virtual bool IsContinuous() const { return true; }

    // Sets the state and calls StateUpdated; Ended and Failed then return the recogniser to Possible.
    void Drive(GestureState next);

    // Called by the service once per frame with the touches it may track.
    void Process(const std::vector<Touch>& touches, double now, bool mayBegin);
    // Called by the service when another recogniser claims the touches.
    void Cancel();
    // Back to Possible at once, without a call (the service, when the recogniser is removed).
    void Reset();

protected:
    virtual void OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) = 0;
    virtual void OnReset() {}
    static float ThresholdPixels(float inches);
    static Vector2 Centroid(const std::vector<Touch>& touches);
    static int DownCount(const std::vector<Touch>& touches);
    // Fails the gesture; it stays failed until every finger has lifted.
    void Fail();
    double startTime_ = 0;

    // Samples of a value over time; Rate() is its change per second over the last VelocityWindow seconds.
    class SampleWindow {
    public:
        void Add(Vector2 value, double time);
        Vector2 Rate() const;
        void Clear() { samples_.clear(); }

    private:
        struct At {
            Vector2 value;
            double time;
        };
        std::deque<At> samples_;
    };
    SampleWindow focusSamples_;

private:
    bool failedUntilLift_ = false;
};

// A pan: the focus of one or more fingers moving. Begins once the focus has moved more than
// thresholdInches from where the fingers went down; deltaX and deltaY are the focus's movement since the
// last update, and distanceX and distanceY its movement since the fingers went down; ends when fewer than
// minimumNumberOfTouches remain.
class PanGestureRecognizer : public GestureRecognizer {
public:
    float thresholdInches = 0.1f;
    float distanceX = 0, distanceY = 0;

protected:
    void OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) override;
    void OnReset() override { tracking_ = false; }
    // Whether the first movement (from down to past the threshold) may start the pan.
    virtual bool AcceptsStart(Vector2) const { return true; }
    // Whether the fingers down (at least minimumNumberOfTouches) may be tracked; false fails the gesture.
    virtual bool AcceptsTouches(const std::vector<Touch>&) const { return true; }
    // Whether a release before the threshold reports Began and Ended.
    virtual bool BeginsOnStillRelease() const { return false; }

private:
    bool tracking_ = false;
    int lastCount_ = 0;
    Vector2 start_{}, last_{};
};

// Directions a directional pan may start in; screen y grows upwards.
enum PanDirection : unsigned { PanLeft = 1, PanRight = 2, PanUp = 4, PanDown = 8, PanAny = 15 };

// A pan that starts only when its first movement is mostly along one of the allowed directions.
// With requireAlignedTouches, two or more fingers must lie side by side: the first two at least as far
// apart across as along; fingers placed one above the other fail the gesture until they lift. With
// beginsOnStillRelease, fingers that reached minimumNumberOfTouches and lift before moving past the
// threshold still report Began and then Ended, with no movement.
class DirectionalPanGestureRecognizer : public PanGestureRecognizer {
public:
    unsigned directions = PanAny;
    bool requireAlignedTouches = false;
    bool beginsOnStillRelease = false;

protected:
    bool AcceptsStart(Vector2 moved) const override;
    bool AcceptsTouches(const std::vector<Touch>& touches) const override;
    bool BeginsOnStillRelease() const override { return beginsOnStillRelease; }
};

// A two-finger pinch. Begins once the distance between the fingers has changed by more than
// thresholdInches; scaleMultiplier is the distance now over the distance at the last update (above 1 when
// the fingers spread), raised to zoomSpeed; speed is the rate of change of the distance in pixels per
// second; focus is the midpoint and delta its movement. Ends when fewer than two fingers remain.
class ScaleGestureRecognizer : public GestureRecognizer {
public:
    ScaleGestureRecognizer() { minimumNumberOfTouches = 2; }
    float zoomSpeed = 1;
    float thresholdInches = 0.05f;
    float scaleMultiplier = 1;
    // In direct driving the speed is set here; fed by touches it is measured.
    float scaleSpeed = 0;

protected:
    void OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) override;
    void OnReset() override { tracking_ = false; }

private:
    bool tracking_ = false;
    float startDistance_ = 0, lastDistance_ = 0;
    Vector2 lastFocus_{};
    SampleWindow distanceSamples_;
};

// Taps: numberOfTapsRequired presses, each released within maxTapSeconds and within thresholdInches of
// the first press, at most maxSecondsBetweenTaps apart. Reported once as Ended at the last release.
class TapGestureRecognizer : public GestureRecognizer {
public:
    TapGestureRecognizer() { maximumNumberOfTouchesToTrack = 1; }
    bool IsContinuous() const override { return false; }
    int numberOfTapsRequired = 1;
    float thresholdInches = 0.15f;
    double maxTapSeconds = 0.35;
    double maxSecondsBetweenTaps = 0.35;

protected:
    void OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) override;
    void OnReset() override;

private:
    int taps_ = 0;
    bool down_ = false;
    double downTime_ = 0, upTime_ = 0;
    Vector2 first_{};
};

// A press held for minimumDurationSeconds without moving more than thresholdInches: Began then, Executing
// while held, Ended at the release.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    LongPressGestureRecognizer() { maximumNumberOfTouchesToTrack = 1; }
    bool IsContinuous() const override { return false; }
    double minimumDurationSeconds = 0.6;
    float thresholdInches = 0.15f;

protected:
    void OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) override;
    void OnReset() override { down_ = false; }

private:
    bool down_ = false;
    Vector2 start_{};
};

} // namespace host
