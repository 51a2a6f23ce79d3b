#include "apps/orlind/PlayMotion.hpp"

#include <cmath>

#include "apps/orlind/ScriptRunner.hpp"
#include "motion/Motion.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"

namespace {

// An accelerometer reads a few g at most; anything far beyond is a mistake in the script.
constexpr double kMaxG = 16;

bool Number(const std::string& text, double& out) {
    return ScriptRunner::ParseNumber(text, out) && std::abs(out) <= kMaxG;
}

} // namespace

bool IsMotionCommand(const std::string& command) {
    return command == "shake" || command == "tilt";
}

host::Result<> RunMotionCommand(const std::vector<std::string>& words, host::Runtime& runtime) {
    if (words[0] == "shake") {
        if (words.size() != 1)
            return host::Failure{"shake takes no arguments"};
        const host::ShakeMotion shake;
        host::Motion::StartShake(shake);
        // The shake's frames, and one more in which the device is at rest again.
        runtime.StepSeconds(shake.seconds);
        runtime.Step();
        return {};
    }
    if (words[0] == "tilt") {
        if (words.size() != 4)
            return host::Failure{"tilt needs X Y Z in g"};
        double g[3];
        for (size_t i = 0; i < 3; ++i)
            if (!Number(words[i + 1], g[i]))
                return host::Failure{"'" + host::text::Excerpt(words[i + 1]) +
                                     "' is not an acceleration from -16 to 16 g"};
        // A device that reports its tilt has a gyroscope.
        host::Motion::SetHasGyroscope(true);
        host::Motion::SetResting({static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])});
        runtime.Step();
        return {};
    }
    return host::Failure{"'" + host::text::Excerpt(words[0]) + "' is not a motion command"};
}
