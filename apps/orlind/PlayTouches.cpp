/*
 * Turns one script line, already split into words, into finger events on the input layer and steps
 * the runtime so that each event is seen in a frame of its own. RunTouchCommand wraps
 * RunTouchLine, which checks the words and then plays the gesture, handing swipes and pulls to
 * their own functions. Moving gestures share one pattern: fingers down, a frame, evenly spaced
 * moves with a frame after each, fingers up, a last frame. Durations become frame counts through
 * the runtime's step, so the same line gives the same touches on each run with the same step and
 * screen. DescribeZoom stands apart and only reads the zoom state.
 */
#include "apps/orlind/PlayTouches.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/orlind/ScriptRunner.hpp"
#include "device/Device.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "input/Input.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"

namespace {

// Applied to each number read by Numbers, times and scales included; those are then held to their
// own tighter ranges.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxSeconds = 60;
// In pixels. It has to be above zero, because the scale of a pinch is a ratio to this distance.
constexpr float kPinchStartDistance = 200;
// A swipe runs across this share of the screen, about its centre, over kSwipeSeconds.
constexpr double kSwipeSpan = 0.6;
// At the default step of 1/60 second this makes 12 moving frames.
constexpr double kSwipeSeconds = 0.2;

// Limits the size in both directions, so negative coordinates pass. NaN fails the comparison and
// is refused.
bool Number(const std::string& text, double limit, double& out) {
    return ScriptRunner::ParseNumber(text, out) && std::abs(out) <= limit;
}

// Reads words[first..] as numbers; false with a message naming the first bad one.
bool Numbers(const std::vector<std::string>& words, size_t first, std::vector<double>& out, std::string& error) {
    out.clear();
    for (size_t i = first; i < words.size(); ++i) {
        double v;
        if (!Number(words[i], kMaxPixels, v)) {
            error = "'" + host::text::Excerpt(words[i]) + "' is not a number of pixels or seconds";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

host::Vector2 At(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Rounds to the nearest frame: 0.5 seconds at a step of 1/60 gives 30. The result is at least 1,
// so a time of 0 still moves the finger once and callers can divide by the count.
int FramesFor(double seconds, const host::Runtime& runtime) {
    // Saturated: the step is bounded, but a frame count must never wrap.
    double frames = std::round(seconds / runtime.Options().frameDelta);
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : std::max(1, static_cast<int>(frames));
}

// Both ends are allowed. NaN would slip through these comparisons, but Number has refused it
// before the value gets here.
bool Seconds(double t, std::string& error) {
    if (t < 0 || t > kMaxSeconds) {
        error = "the time must be from 0 to 60 seconds";
        return false;
    }
    return true;
}

} // namespace

// The names have to match the branches of RunTouchLine, which refuses a command it has no branch
// for.
bool IsTouchCommand(const std::string& command) {
    return command == "tap" || command == "touch" || command == "drag" || command == "pinch" || command == "hold" ||
           command == "swipe" || command == "pull";
}

namespace {
// One finger across the screen in the named direction: down, moved over several frames, up.
bool RunSwipe(const std::vector<std::string>& words, host::Runtime& runtime, std::string& error) {
    // A missing or surplus word leaves the direction empty, which falls through to the refusal
    // below.
    const std::string direction = words.size() == 2 ? words[1] : std::string();
    double dx = 0, dy = 0;
    if (direction == "left")
        dx = -1;
    else if (direction == "right")
        dx = 1;
    else if (direction == "up")
        dy = 1;
    else if (direction == "down")
        dy = -1;
    else
        return error = "swipe needs left, right, up or down", false;
    double w = host::Device::ScreenWidth(), h = host::Device::ScreenHeight();
    // The finger starts on the side opposite to its direction. On a screen 1000 pixels wide,
    // "left" has dx -1, so x runs from 500 + 300 = 800 to 500 - 300 = 200 while y stays at half
    // the height.
    double half = kSwipeSpan / 2;
    double x1 = w / 2 - dx * w * half, y1 = h / 2 - dy * h * half;
    double x2 = w / 2 + dx * w * half, y2 = h / 2 + dy * h * half;
    int frames = FramesFor(kSwipeSeconds, runtime);
    host::Input::FingerDown(0, At(x1, y1));
    runtime.Step();
    // Counting starts at 1 because the press already covered the starting point; the last fraction
    // is exactly 1, so the finger is lifted where it came to rest.
    for (int i = 1; i <= frames; ++i) {
        double f = static_cast<double>(i) / frames;
        host::Input::FingerMove(0, At(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f));
        runtime.Step();
    }
    host::Input::FingerUp(0, At(x2, y2));
    runtime.Step();
    return true;
}
// Two fingers side by side, a fifth of the screen's width apart, from near the top edge down a third of the
// screen (or back up by as much) over kSwipeSeconds: the title menu's pull.
bool RunPull(const std::vector<std::string>& words, host::Runtime& runtime, std::string& error) {
    const std::string direction = words.size() == 2 ? words[1] : std::string();
    if (direction != "down" && direction != "up")
        return error = "pull needs down or up", false;
    double w = host::Device::ScreenWidth(), h = host::Device::ScreenHeight();
    // Heights count from the bottom edge. On a screen 900 pixels high the fingers travel between
    // 810 and 510, and "up" swaps the two ends.
    double top = h * 0.9, bottom = h * 0.9 - h / 3;
    double y1 = direction == "down" ? top : bottom, y2 = direction == "down" ? bottom : top;
    double xa = w * 0.4, xb = w * 0.6;
    int frames = FramesFor(kSwipeSeconds, runtime);
    // Both fingers go down before the single step, so the gesture begins with two touches in the
    // same frame and never shows as a one-finger drag.
    host::Input::FingerDown(0, At(xa, y1));
    host::Input::FingerDown(1, At(xb, y1));
    runtime.Step();
    for (int i = 1; i <= frames; ++i) {
        double y = y1 + (y2 - y1) * static_cast<double>(i) / frames;
        host::Input::FingerMove(0, At(xa, y));
        host::Input::FingerMove(1, At(xb, y));
        runtime.Step();
    }
    host::Input::FingerUp(0, At(xa, y2));
    host::Input::FingerUp(1, At(xb, y2));
    runtime.Step();
    return true;
}

// Expects at least one word. Each branch checks all its arguments before the first finger event,
// so a refused line leaves the input untouched and no frame passes.
bool RunTouchLine(const std::vector<std::string>& words, host::Runtime& runtime, std::string& error) {
    const std::string& command = words[0];
    std::vector<double> n;
    if (command == "tap") {
        if (words.size() != 3)
            return error = "tap needs X Y", false;
        if (!Numbers(words, 1, n, error))
            return false;
        host::Input::FingerDown(0, At(n[0], n[1]));
        runtime.Step();
        host::Input::FingerUp(0, At(n[0], n[1]));
        runtime.Step();
        return true;
    }
    if (command == "hold") {
        if (words.size() != 4)
            return error = "hold needs X Y T", false;
        // The order matters: n[2] exists only after Numbers has succeeded on the checked word
        // count.
        if (!Numbers(words, 1, n, error) || !Seconds(n[2], error))
            return false;
        host::Input::FingerDown(0, At(n[0], n[1]));
        runtime.StepFrames(FramesFor(n[2], runtime));
        host::Input::FingerUp(0, At(n[0], n[1]));
        runtime.Step();
        return true;
    }
    if (command == "touch") {
        if (words.size() != 5)
            return error = "touch needs ID PHASE X Y", false;
        double id;
        // The limit of 9 together with the floor test leaves the whole numbers 0 to 9, so the cast
        // below is exact.
        if (!Number(words[1], 9, id) || id < 0 || id != std::floor(id))
            return error = "touch needs a finger ID from 0 to 9", false;
        const std::string& phase = words[2];
        if (phase != "down" && phase != "move" && phase != "up")
            return error = "touch's PHASE is down, move or up", false;
        if (!Numbers(words, 3, n, error))
            return false;
        // Nothing lifts the finger at the end of this line. It stays down over later lines until
        // an "up" for the same ID, which lets a script build gestures of several fingers; tap,
        // hold, drag and swipe use finger 0 themselves.
        int finger = static_cast<int>(id);
        if (phase == "down")
            host::Input::FingerDown(finger, At(n[0], n[1]));
        else if (phase == "move")
            host::Input::FingerMove(finger, At(n[0], n[1]));
        else
            host::Input::FingerUp(finger, At(n[0], n[1]));
        runtime.Step();
        return true;
    }
    if (command == "drag") {
        if (words.size() != 6)
            return error = "drag needs X1 Y1 X2 Y2 T", false;
        if (!Numbers(words, 1, n, error) || !Seconds(n[4], error))
            return false;
        int frames = FramesFor(n[4], runtime);
        host::Input::FingerDown(0, At(n[0], n[1]));
        runtime.Step();
        for (int i = 1; i <= frames; ++i) {
            double f = static_cast<double>(i) / frames;
            host::Input::FingerMove(0, At(n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f));
            runtime.Step();
        }
        host::Input::FingerUp(0, At(n[2], n[3]));
        runtime.Step();
        return true;
    }
    if (command == "swipe")
        return RunSwipe(words, runtime, error);
    if (command == "pull")
        return RunPull(words, runtime, error);
    if (command == "pinch") {
        if (words.size() != 5)
            return error = "pinch needs X Y SCALE T", false;
        if (!Numbers(words, 1, n, error) || !Seconds(n[3], error))
            return false;
        // Keeps the scale above zero, so the two fingers never meet or change sides.
        if (!(n[2] >= 0.01 && n[2] <= 100))
            return error = "pinch's SCALE must be from 0.01 to 100", false;
        int frames = FramesFor(n[3], runtime);
        // Puts the fingers level with each other at half the distance on either side of X, then
        // lets one frame pass. With X 500 and distance 200 they are at 400 and 600.
        auto place = [&](double distance, bool down) {
            host::Vector2 a = At(n[0] - distance / 2, n[1]), b = At(n[0] + distance / 2, n[1]);
            if (down) {
                host::Input::FingerDown(0, a);
                host::Input::FingerDown(1, b);
            } else {
                host::Input::FingerMove(0, a);
                host::Input::FingerMove(1, b);
            }
            runtime.Step();
        };
        // The distance then changes linearly from here: with SCALE 2 over 30 frames it is 300
        // pixels at frame 15 and 400 at frame 30.
        place(kPinchStartDistance, true);
        for (int i = 1; i <= frames; ++i)
            place(kPinchStartDistance * (1 + (n[2] - 1) * static_cast<double>(i) / frames), false);
        double end = kPinchStartDistance * n[2];
        host::Input::FingerUp(0, At(n[0] - end / 2, n[1]));
        host::Input::FingerUp(1, At(n[0] + end / 2, n[1]));
        runtime.Step();
        return true;
    }
    error = "'" + host::text::Excerpt(command) + "' is not a touch command";
    return false;
}
} // namespace

// Maps the true-or-false answer and its message to a Result, so callers get either success or the
// reason.
host::Result<> RunTouchCommand(const std::vector<std::string>& words, host::Runtime& runtime) {
    if (std::string error; !RunTouchLine(words, runtime, error))
        return host::Failure{std::move(error)};
    return {};
}

std::string DescribeZoom() {
    using Wendle::Engine::PinchListener;
    host::Vector2 p = PinchListener::currentPositionNormalized;
    return "zoom " + host::text::Float(PinchListener::currentZoomLevel) + " pan (" + host::text::Float(p.x) + ", " +
           host::text::Float(p.y) + ")";
}
