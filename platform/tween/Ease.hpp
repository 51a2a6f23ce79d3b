#pragma once
#include "registry/FieldVisitor.hpp"

namespace host {

// The standard easing curves: linear, and in, out and in-out forms of the quad, cubic, quart, quint, sine,
// expo, circ, back (overshoot 1.70158), elastic and bounce families.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for a fraction of time t (clamped into 0..1). Every curve gives 0 at 0 and 1 at 1.
double Evaluate(Ease ease, double t);

} // namespace host

HOST_ENUM_NAMES(host::Ease, {host::Ease::Linear, "Linear"}, {host::Ease::InQuad, "InQuad"},
                {host::Ease::OutQuad, "OutQuad"}, {host::Ease::InOutQuad, "InOutQuad"},
                {host::Ease::InCubic, "InCubic"}, {host::Ease::OutCubic, "OutCubic"},
                {host::Ease::InOutCubic, "InOutCubic"}, {host::Ease::InQuart, "InQuart"},
                {host::Ease::OutQuart, "OutQuart"}, {host::Ease::InOutQuart, "InOutQuart"},
                {host::Ease::InQuint, "InQuint"}, {host::Ease::OutQuint, "OutQuint"},
                {host::Ease::InOutQuint, "InOutQuint"}, {host::Ease::InSine, "InSine"},
                {host::Ease::OutSine, "OutSine"}, {host::Ease::InOutSine, "InOutSine"}, {host::Ease::InExpo, "InExpo"},
                {host::Ease::OutExpo, "OutExpo"}, {host::Ease::InOutExpo, "InOutExpo"}, {host::Ease::InCirc, "InCirc"},
                {host::Ease::OutCirc, "OutCirc"}, {host::Ease::InOutCirc, "InOutCirc"}, {host::Ease::InBack, "InBack"},
                {host::Ease::OutBack, "OutBack"}, {host::Ease::InOutBack, "InOutBack"},
                {host::Ease::InElastic, "InElastic"}, {host::Ease::OutElastic, "OutElastic"},
                {host::Ease::InOutElastic, "InOutElastic"}, {host::Ease::InBounce, "InBounce"},
                {host::Ease::OutBounce, "OutBounce"}, {host::Ease::InOutBounce, "InOutBounce"});
