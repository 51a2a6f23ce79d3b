/*
 * Checks curve evaluation against values worked out by hand, then takes a curve through a field
 * visitor: read from JSON, written back, read again and compared. The edges are pinned as well:
 * times beyond the keys, a NaN time, a curve without keys, a single key, two keys at one time, and
 * keys with values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation/AnimationCurve.hpp"
#include "log/Log.hpp"
#include "registry/FieldVisitor.hpp"
#include "json/Json.hpp"

namespace {

using host::AnimationCurve;
using host::Keyframe;

TEST(AnimationCurve, HermiteSegmentsThroughKeysWithTheirTangents) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    // Keys given out of order; the middle key rises with slope 1 on both sides.
    const AnimationCurve hill({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Times outside the keys give the value of the nearest end key, and NaN gives that of the
    // first. The line has slope (10 - 2) / 4 = 2, so time 1 gives 4. For the hill at 0.5, the
    // smooth step gives 0.5 and the arriving tangent adds (0.125 - 0.25) * 1, hence 0.375.
    struct Row {
        const AnimationCurve* curve;
        float time;
        float value;
    } rows[] = {
        // Flat at both ends: the smooth step 3t^2 - 2t^3.
        {&ease, 0, 0},       {&ease, 0.25f, 0.15625f},
        {&ease, 0.5f, 0.5f}, {&ease, 0.75f, 0.84375f},
        {&ease, 1, 1},       {&ease, -3, 0},
        {&ease, 7, 1},       {&ease, nan, 0},
        {&line, 1, 4},       {&line, 3, 8},
        {&line, 9, 10},      {&hill, 0.5f, 0.375f},
        {&hill, 1, 1},       {&hill, 1.5f, 0.625f},
        {&hill, 2, 0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.curve->Evaluate(row.time), row.value, 1e-6f) << row.time;
    EXPECT_EQ(hill.Keys().front().time, 0);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_EQ(AnimationCurve({{1, 3, 0, 0}}).Evaluate(0), 3);
    // Two keys at one time: the later one holds from that time on, with no division by a zero span.
    EXPECT_EQ(AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}}).Evaluate(1), 5);
}

TEST(AnimationCurve, ReadFromFieldsSortedAndWithoutKeysThatAreNoNumbers) {
    auto data = host::Json::parse(R"({"keys": [
        {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0},
        {"time": "NaN", "value": 5},
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": "Infinity"},
        {"time": 0.5, "value": 0.25}]})");
    host::LogCapture log;
    AnimationCurve curve;
    host::FieldVisitor reader(true, data, nullptr, "curve");
    curve.Fields(reader);
    // The key at 0.5 has no tangents in the JSON and is still kept.
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].time, 0.5f);
    EXPECT_EQ(curve.Keys()[1].time, 1);
    EXPECT_TRUE(log.Contains("2 curve key(s) with a value that is not a finite number were dropped")) << log.Dump();

    // The visitor's first argument picks reading (true) or writing (false), so one Fields method
    // serves both directions.
    host::Json written = host::Json::object();
    host::FieldVisitor writer(false, written, nullptr, "curve");
    curve.Fields(writer);
    AnimationCurve again;
    host::FieldVisitor rereader(true, written, nullptr, "curve");
    again.Fields(rereader);
    EXPECT_EQ(again, curve);
}

} // namespace
