/*
 * Holds the easing curves to fixed values and to a symmetry between them. One test compares
 * Evaluate with a table at three inner points and checks the exact ends and the handling of odd
 * input. The other needs no table: it derives each Out curve from its In curve.
 */
#include <gtest/gtest.h>

#include "tween/Ease.hpp"

using namespace host;

namespace {
// Each curve at t = 0.25, 0.5 and 0.75, from its closed form.
struct EaseCase {
    Ease ease;
    double at[3];
};
// For example, InQuad at 0.25 is 0.25 * 0.25 = 0.0625, and OutQuad there is 1 - 0.75 * 0.75 =
// 0.4375. The InOut curves pass through 0.5 in the middle. Back and Elastic leave the range 0 to 1
// on purpose, so the result must not be clamped, only the fraction that goes in.
const EaseCase kCases[] = {
    {Ease::Linear, {0.25, 0.5, 0.75}},
    {Ease::InQuad, {0.0625, 0.25, 0.5625}},
    {Ease::OutQuad, {0.4375, 0.75, 0.9375}},
    {Ease::InOutQuad, {0.125, 0.5, 0.875}},
    {Ease::InCubic, {0.015625, 0.125, 0.421875}},
    {Ease::OutCubic, {0.578125, 0.875, 0.984375}},
    {Ease::InOutCubic, {0.0625, 0.5, 0.9375}},
    {Ease::InQuart, {0.00390625, 0.0625, 0.31640625}},
    {Ease::OutQuart, {0.68359375, 0.9375, 0.99609375}},
    {Ease::InOutQuart, {0.03125, 0.5, 0.96875}},
    {Ease::InQuint, {0.0009765625, 0.03125, 0.2373046875}},
    {Ease::OutQuint, {0.7626953125, 0.96875, 0.9990234375}},
    {Ease::InOutQuint, {0.015625, 0.5, 0.984375}},
    {Ease::InSine, {0.0761204674887, 0.292893218813, 0.617316567635}},
    {Ease::OutSine, {0.382683432365, 0.707106781187, 0.923879532511}},
    {Ease::InOutSine, {0.146446609407, 0.5, 0.853553390593}},
    {Ease::InExpo, {0.00552427172802, 0.03125, 0.176776695297}},
    {Ease::OutExpo, {0.823223304703, 0.96875, 0.994475728272}},
    {Ease::InOutExpo, {0.015625, 0.5, 0.984375}},
    {Ease::InCirc, {0.0317541634481, 0.133974596216, 0.338562172234}},
    {Ease::OutCirc, {0.661437827766, 0.866025403784, 0.968245836552}},
    {Ease::InOutCirc, {0.0669872981078, 0.5, 0.933012701892}},
    {Ease::InBack, {-0.0641365625, -0.0876975, 0.1825903125}},
    {Ease::OutBack, {0.8174096875, 1.0876975, 1.0641365625}},
    {Ease::InOutBack, {-0.09968184375, 0.5, 1.09968184375}},
    {Ease::InElastic, {-0.00552427172802, -0.015625, 0.0883883476483}},
    {Ease::OutElastic, {0.911611652352, 1.015625, 1.00552427173}},
    {Ease::InOutElastic, {0.0119694444237, 0.5, 0.988030555576}},
    {Ease::InBounce, {0.02734375, 0.234375, 0.52734375}},
    {Ease::OutBounce, {0.47265625, 0.765625, 0.97265625}},
    {Ease::InOutBounce, {0.1171875, 0.5, 0.8828125}},
};
} // namespace

TEST(Ease, CurvesMatchTheirClosedFormsAndEndpoints) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(EnumToString(c.ease));
        // The ends are compared exactly, since a tween has to land on its end value. Some formulas
        // miss them: 2^(10t - 10) for InExpo gives about 0.001 at t = 0, so the ends need a case
        // of their own.
        EXPECT_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_EQ(Evaluate(c.ease, 1), 1);
        EXPECT_NEAR(Evaluate(c.ease, 0.25), c.at[0], 1e-9);
        EXPECT_NEAR(Evaluate(c.ease, 0.5), c.at[1], 1e-9);
        EXPECT_NEAR(Evaluate(c.ease, 0.75), c.at[2], 1e-9);
        // Outside 0..1 the fraction is clamped, and a fraction that is not a number gives the start.
        EXPECT_EQ(Evaluate(c.ease, -3), 0);
        EXPECT_EQ(Evaluate(c.ease, 7), 1);
        // Every ordered comparison with NaN is false, so a clamp made of comparisons alone can let
        // it through.
        EXPECT_EQ(Evaluate(c.ease, std::nan("")), 0);
    }
}

// An Out curve is its In curve turned by half a turn: out(t) = 1 - in(1 - t). The ten steps from
// 0.05 to 0.95 also reach parts of the piecewise curves that the table does not touch.
TEST(Ease, OutFormsMirrorInForms) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InQuart, Ease::OutQuart},     {Ease::InQuint, Ease::OutQuint},
                                           {Ease::InSine, Ease::OutSine},       {Ease::InExpo, Ease::OutExpo},
                                           {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (auto [in, out] : pairs)
        for (double t = 0.05; t < 1; t += 0.1)
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-9) << EnumToString(out) << " at " << t;
}
