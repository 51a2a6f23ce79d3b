/*
 * Turns per-frame touch lists into pan, scale, tap and long press gestures. Process passes touches
 * to the subclass's OnTouches unless an earlier failure still waits for the fingers to lift. The
 * subclass records a baseline when fingers go down, compares later frames with it, fills in the
 * public values and then calls Drive, which runs the handler. Values must therefore be set before
 * Drive, and the subclass's OnReset clears its tracking once a gesture ends or fails.
 */
#include "gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"

namespace host {

namespace {
bool IsDown(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}
float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

void GestureRecognizer::SampleWindow::Add(Vector2 value, double time) {
    samples_.push_back({value, time});
    // At least two samples stay whatever their age, so a rate exists after a long gap between
    // frames. With samples at 0.00, 0.05 and 0.12 s, the first is dropped because 0.12 exceeds the
    // 0.1 s window.
    while (samples_.size() > 2 && time - samples_.front().time > VelocityWindow)
        samples_.pop_front();
}

Vector2 GestureRecognizer::SampleWindow::Rate() const {
    if (samples_.size() < 2)
        return {};
    double dt = samples_.back().time - samples_.front().time;
    // Samples taken at the same time would divide by zero, so they give no velocity.
    if (dt <= 0)
        return {};
    Vector2 d = samples_.back().value - samples_.front().value;
    return {static_cast<float>(d.x / dt), static_cast<float>(d.y / dt)};
}

float GestureRecognizer::Speed() const {
    return Length({velocityX, velocityY});
}

float GestureRecognizer::ThresholdPixels(float inches) {
    float dpi = Device::Dpi();
    // A density that is not finite or not positive would make the threshold meaningless. At the
    // default of 160, 0.1 inch becomes 16 pixels.
    if (!std::isfinite(dpi) || dpi <= 0)
        dpi = DefaultDpi;
    return inches * dpi;
}

Vector2 GestureRecognizer::Centroid(const std::vector<Touch>& touches) {
    Vector2 sum{};
    int n = 0;
    for (auto& t : touches)
        if (IsDown(t)) {
            sum = sum + t.position;
            ++n;
        }
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

int GestureRecognizer::DownCount(const std::vector<Touch>& touches) {
    return static_cast<int>(std::count_if(touches.begin(), touches.end(), IsDown));
}

void GestureRecognizer::Drive(GestureState next) {
    state = next;
    // The handler still sees Ended or Failed here; the return to Possible comes after it. The test
    // below uses next, so a handler that changes state cannot skip the reset.
    if (StateUpdated)
        StateUpdated(*this);
    if (next == GestureState::Ended || next == GestureState::Failed) {
        state = GestureState::Possible;
        OnReset();
    }
}

void GestureRecognizer::Fail() {
    bool wasInProgress = InProgress();
    // Set on both paths, so fingers still down cannot start the gesture afresh on the next frame.
    // The handler hears of the failure only if it had been told of a beginning.
    failedUntilLift_ = true;
    if (wasInProgress) {
        Drive(GestureState::Failed);
    } else {
        state = GestureState::Possible;
        OnReset();
    }
}

void GestureRecognizer::Cancel() {
    Fail();
}

void GestureRecognizer::Reset() {
    state = GestureState::Possible;
    // Unlike Fail, this drops the wait for lifted fingers, so touches are taken up again at the
    // next Process.
    failedUntilLift_ = false;
    focusSamples_.Clear();
    OnReset();
}

void GestureRecognizer::Process(const std::vector<Touch>& touches, double now, bool mayBegin) {
    if (failedUntilLift_) {
        // The frame that shows no finger down only clears the flag; touches reach OnTouches again
        // from the following frame.
        if (DownCount(touches) == 0)
            failedUntilLift_ = false;
        return;
    }
    OnTouches(touches, now, mayBegin);
}

// Pan

void PanGestureRecognizer::OnTouches(const std::vector<Touch>& all, double now, bool mayBegin) {
    std::vector<Touch> touches;
    for (auto& t : all)
        if (IsDown(t) && static_cast<int>(touches.size()) < maximumNumberOfTouchesToTrack)
            touches.push_back(t);
    int count = static_cast<int>(touches.size());
    // The first frame with enough fingers only sets the baseline; movement is measured from the
    // next one.
    if (!tracking_) {
        if (count < minimumNumberOfTouches)
            return;
        if (!AcceptsTouches(touches)) {
            Fail();
            return;
        }
        tracking_ = true;
        start_ = last_ = Centroid(touches);
        distanceX = distanceY = 0;
        lastCount_ = count;
        startTime_ = now;
        focusSamples_.Clear();
        focusSamples_.Add(start_, now);
        return;
    }
    elapsedSeconds = static_cast<float>(now - startTime_);
    if (count < minimumNumberOfTouches) {
        deltaX = deltaY = 0;
        if (InProgress()) {
            Drive(GestureState::Ended);
        } else if (BeginsOnStillRelease() && mayBegin) {
            distanceX = distanceY = 0;
            Drive(GestureState::Began);
            Drive(GestureState::Ended);
        } else {
            OnReset();
        }
        return;
    }
    Vector2 c = Centroid(touches);
    if (count != lastCount_) {
        // A finger joined or left: the focus jumps, which is not a movement.
        start_ = start_ + (c - last_);
        last_ = c;
        lastCount_ = count;
    }
    focusSamples_.Add(c, now);
    Vector2 v = focusSamples_.Rate();
    velocityX = v.x;
    velocityY = v.y;
    focusX = c.x;
    focusY = c.y;
    if (!InProgress()) {
        Vector2 moved = c - start_;
        if (Length(moved) > ThresholdPixels(thresholdInches)) {
            // Passing the threshold is the one chance to start: if it is refused, the pan stays
            // failed until the fingers lift, even if they later turn to an allowed direction.
            if (!mayBegin || !AcceptsStart(moved) || !AcceptsTouches(touches)) {
                Fail();
                return;
            }
            // Began carries the whole movement since the start, threshold included, so summing the
            // deltas loses nothing.
            deltaX = distanceX = moved.x;
            deltaY = distanceY = moved.y;
            last_ = c;
            Drive(GestureState::Began);
        }
        return;
    }
    Vector2 d = c - last_;
    last_ = c;
    // A still frame makes no call, though focus and velocity have been updated above.
    if (d.x == 0 && d.y == 0)
        return;
    deltaX = d.x;
    deltaY = d.y;
    distanceX = c.x - start_.x;
    distanceY = c.y - start_.y;
    Drive(GestureState::Executing);
}

bool DirectionalPanGestureRecognizer::AcceptsStart(Vector2 moved) const {
    // The longer axis decides, and a tie counts as horizontal: a movement of (3, -8) is PanDown,
    // one of (5, 5) is PanRight.
    unsigned along =
        std::abs(moved.x) >= std::abs(moved.y) ? (moved.x < 0 ? PanLeft : PanRight) : (moved.y < 0 ? PanDown : PanUp);
    return (directions & along) != 0;
}

bool DirectionalPanGestureRecognizer::AcceptsTouches(const std::vector<Touch>& touches) const {
    if (!requireAlignedTouches || touches.size() < 2)
        return true;
    Vector2 apart = touches[1].position - touches[0].position;
    return std::abs(apart.x) >= std::abs(apart.y);
}

// Scale

void ScaleGestureRecognizer::OnTouches(const std::vector<Touch>& all, double now, bool mayBegin) {
    std::vector<Touch> touches;
    // A pinch needs two fingers, so smaller limits are raised to 2 here and in the test below.
    // Only the first two are measured.
    for (auto& t : all)
        if (IsDown(t) && static_cast<int>(touches.size()) < std::max(2, maximumNumberOfTouchesToTrack))
            touches.push_back(t);
    if (static_cast<int>(touches.size()) < std::max(2, minimumNumberOfTouches)) {
        if (tracking_ && InProgress()) {
            scaleMultiplier = 1;
            deltaX = deltaY = 0;
            elapsedSeconds = static_cast<float>(now - startTime_);
            Drive(GestureState::Ended);
        }
        OnReset();
        return;
    }
    Vector2 a = touches[0].position, b = touches[1].position;
    float distance = Length(a - b);
    Vector2 focus = (a + b) * 0.5f;
    if (!tracking_) {
        tracking_ = true;
        startDistance_ = lastDistance_ = distance;
        lastFocus_ = focus;
        startTime_ = now;
        focusSamples_.Clear();
        distanceSamples_.Clear();
        focusSamples_.Add(focus, now);
        // The distance travels in x with y at zero, so the same window class can give its rate.
        distanceSamples_.Add({distance, 0}, now);
        return;
    }
    focusSamples_.Add(focus, now);
    distanceSamples_.Add({distance, 0}, now);
    Vector2 v = focusSamples_.Rate();
    velocityX = v.x;
    velocityY = v.y;
    scaleSpeed = std::abs(distanceSamples_.Rate().x);
    focusX = focus.x;
    focusY = focus.y;
    elapsedSeconds = static_cast<float>(now - startTime_);
    if (!InProgress()) {
        if (std::abs(distance - startDistance_) > ThresholdPixels(thresholdInches)) {
            if (!mayBegin) {
                Fail();
                return;
            }
            // The change up to here is reported with the first Executing update.
            scaleMultiplier = 1;
            deltaX = deltaY = 0;
            Drive(GestureState::Began);
        }
        return;
    }
    // The last values are left alone at Began, so the first update covers the change since the
    // fingers went down: 200 pixels at the start and 230 now give 1.15, even if Began came at 220.
    // A zero distance gives 1 instead of a division by zero.
    float ratio = lastDistance_ > 0 && distance > 0 ? distance / lastDistance_ : 1;
    Vector2 d = focus - lastFocus_;
    lastDistance_ = distance;
    lastFocus_ = focus;
    if (ratio == 1 && d.x == 0 && d.y == 0)
        return;
    scaleMultiplier = std::pow(ratio, zoomSpeed);
    deltaX = d.x;
    deltaY = d.y;
    Drive(GestureState::Executing);
}

// Tap

void TapGestureRecognizer::OnReset() {
    taps_ = 0;
    down_ = false;
}

void TapGestureRecognizer::OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) {
    if (DownCount(touches) > maximumNumberOfTouchesToTrack) {
        Fail();
        return;
    }
    if (touches.empty()) {
        // With no touches, a series waiting for its next tap is dropped once the allowed gap has
        // passed.
        if (taps_ > 0 && now - upTime_ > maxSecondsBetweenTaps)
            OnReset();
        return;
    }
    const Touch& t = touches.front();
    float threshold = ThresholdPixels(thresholdInches);
    if (!down_) {
        // A press that comes too late or too far from the first one starts a new series and is
        // itself its first tap.
        if (taps_ > 0 && (now - upTime_ > maxSecondsBetweenTaps || Length(t.position - first_) > threshold))
            taps_ = 0;
        if (taps_ == 0) {
            first_ = t.position;
            startTime_ = now;
        }
        down_ = true;
        downTime_ = now;
    }
    // Tested before the release is handled, so the lifting frame must also meet both limits. The
    // distance is measured from the first press of the series, so it cannot drift from tap to tap.
    if (Length(t.position - first_) > threshold || now - downTime_ > maxTapSeconds) {
        Fail();
        return;
    }
    if (IsDown(t))
        return;
    down_ = false;
    upTime_ = now;
    // A series still short of its count keeps taps_ and upTime_ for the next press.
    if (++taps_ < numberOfTapsRequired)
        return;
    focusX = t.position.x;
    focusY = t.position.y;
    deltaX = deltaY = 0;
    elapsedSeconds = static_cast<float>(now - startTime_);
    // The finger is already up, so the series is dropped without the wait that Fail would impose.
    if (!mayBegin) {
        OnReset();
        return;
    }
    Drive(GestureState::Ended);
}

// Long press

void LongPressGestureRecognizer::OnTouches(const std::vector<Touch>& touches, double now, bool mayBegin) {
    if (DownCount(touches) > maximumNumberOfTouchesToTrack) {
        Fail();
        return;
    }
    if (touches.empty())
        return;
    const Touch& t = touches.front();
    if (!down_) {
        down_ = true;
        start_ = t.position;
        startTime_ = now;
    }
    focusX = t.position.x;
    focusY = t.position.y;
    elapsedSeconds = static_cast<float>(now - startTime_);
    // The movement limit holds only before Began; afterwards the finger may wander and only the
    // focus follows.
    if (!InProgress() && Length(t.position - start_) > ThresholdPixels(thresholdInches)) {
        Fail();
        return;
    }
    // Tested before the duration, so a finger that lifts in the very frame the time is reached
    // gives no press.
    if (!IsDown(t)) {
        if (InProgress())
            Drive(GestureState::Ended);
        else
            OnReset();
        return;
    }
    if (!InProgress() && now - startTime_ >= minimumDurationSeconds) {
        // Being blocked when the time is reached fails the press for good; it does not begin later
        // when the other gesture ends.
        if (!mayBegin) {
            Fail();
            return;
        }
        Drive(GestureState::Began);
    }
}

} // namespace host
