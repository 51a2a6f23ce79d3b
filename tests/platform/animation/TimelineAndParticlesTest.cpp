/*
 * Checks directors and particle systems, whose state depends on the time stepped so far. Directors
 * play timelines parsed from text, under each of the three wrap modes, and move number fields of
 * other components through tracks. Particle systems are loaded from a scene and are started and
 * stopped together with their children. Steps are given as exact amounts of time, so the expected
 * times and values can be worked out by hand.
 */
#include "../HostTestComponents.hpp"
#include "animation/ParticleSystem.hpp"
#include "animation/PlayableDirector.hpp"
#include "log/Log.hpp"
#include "render/Camera.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;

namespace {

class TimelineAndParticlesTest : public hosttest::HostTest {
protected:
    PlayableDirector& Director() {
        SceneBuilder b("Stage");
        auto& d = b.Add<PlayableDirector>(b.Object("Curtain"));
        b.Build();
        return d;
    }
    static std::shared_ptr<const TimelineAsset> Timeline(double seconds) {
        // std::to_string writes six decimals, so 0.4 goes into the JSON as 0.400000.
        return TimelineAsset::Parse("t", R"({"duration": )" + std::to_string(seconds) + "}");
    }
};

// Three steps of 0.125 s lead to 0.375, just before the end at 0.4; the fourth would lead to 0.5.
// Hold stays at 0.4 and still counts as playing, Loop carries the excess over to 0.5 - 0.4 = 0.1,
// and None stays at 0.4 but stops.
TEST_F(TimelineAndParticlesTest, ATimelinesEndFollowsItsWrapMode) {
    struct Case {
        DirectorWrapMode mode;
        double timeAtEnd; // after 0.5 s of a 0.4 s timeline
        bool playingAtEnd;
    } cases[] = {
        {DirectorWrapMode::Hold, 0.4, true},
        {DirectorWrapMode::Loop, 0.1, true},
        {DirectorWrapMode::None, 0.4, false},
    };
    auto& d = Director();
    for (auto& c : cases) {
        SCOPED_TRACE(EnumToString(c.mode));
        d.Play(Timeline(0.4), c.mode);
        EXPECT_EQ(d.extrapolationMode, c.mode);
        for (int i = 0; i < 3; ++i)
            runtime->Step(0.125);
        EXPECT_NEAR(d.Time(), 0.375, 1e-9);
        EXPECT_TRUE(d.IsPlaying());
        runtime->Step(0.125);
        EXPECT_NEAR(d.Time(), c.timeAtEnd, 1e-9);
        EXPECT_EQ(d.IsPlaying(), c.playingAtEnd);
        EXPECT_NEAR(d.EvaluatedTime(), c.timeAtEnd, 1e-9);
        // Stop also sets the time back to 0, so the next case starts from the beginning.
        d.Stop();
        EXPECT_FALSE(d.IsPlaying());
        EXPECT_EQ(d.Time(), 0);
    }
    // A time is kept within the timeline; a switched-off director stands still.
    d.SetTime(7);
    EXPECT_DOUBLE_EQ(d.Time(), 0.4);
    d.SetTime(0.1);
    // Play goes on from the time that was set; it does not go back to 0.
    d.Play();
    d.SetEnabled(false);
    runtime->StepSeconds(1);
    EXPECT_DOUBLE_EQ(d.Time(), 0.1);
}

// Burst ends when its 0.5 s are over, after two steps of 0.25 s. Dust has no duration and is done
// after the first step. Sparks gives no "looping" field and loops, so its 2 s do not end it.
TEST_F(TimelineAndParticlesTest, AParticleSystemPlaysWithItsChildrenForItsDurationUnlessItLoops) {
    const char* kBurst = R"({"name": "Garden", "objects": [
      {"id": 1, "name": "Burst", "active": true, "components": [
        {"id": 10, "type": "Host.ParticleSystem", "fields": {"duration": 0.5, "looping": false}}]},
      {"id": 2, "name": "Sparks", "active": false, "parent": 1, "components": [
        {"id": 20, "type": "Host.ParticleSystem", "fields": {"duration": 2}}]},
      {"id": 3, "name": "Dust", "active": true, "parent": 1, "components": [
        {"id": 30, "type": "Host.ParticleSystem", "fields": {"duration": -1, "looping": false}}]}]})";
    scenes->scenes["Garden"] = kBurst;
    Load("Garden");
    auto& burst = Comp<ParticleSystem>("Burst");
    auto& sparks = Comp<ParticleSystem>("Sparks");
    auto& dust = Comp<ParticleSystem>("Dust");
    EXPECT_EQ(dust.duration, 0) << "a negative duration reads as none";
    burst.Play();
    EXPECT_TRUE(burst.IsPlaying() && sparks.IsPlaying() && dust.IsPlaying());
    runtime->Step(0.25);
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_FALSE(dust.IsPlaying());
    runtime->Step(0.25);
    EXPECT_FALSE(burst.IsPlaying());
    // The looping child is inactive, so it stands still but plays until stopped.
    EXPECT_TRUE(sparks.IsPlaying());
    Obj("Sparks").SetActive(true);
    runtime->StepSeconds(5);
    EXPECT_TRUE(sparks.IsPlaying());
    // With false, Play leaves the children alone, so Dust stays finished. Stop without an argument
    // reaches them and ends Sparks.
    burst.Play(false);
    EXPECT_FALSE(dust.IsPlaying());
    burst.Stop();
    EXPECT_FALSE(burst.IsPlaying() || sparks.IsPlaying());
}

} // namespace

namespace {

class TimelineTrackTest : public hosttest::HostTest {};

// The value falls from 4 at 0.5 s to 2 at 1.5 s, that is by 2 a second. The steps lead to 0.25 s
// (before the first key, 4), 1 s (4 - 0.5 * 2 = 3), 1.25 s (2.5) and past the last key (2).
TEST_F(TimelineTrackTest, ATrackMovesANumberFieldStraightBetweenItsKeysAndHoldsBeyondThem) {
    SceneBuilder b("Stage");
    auto& stage = b.Object("Stage");
    auto& d = b.Add<PlayableDirector>(stage);
    auto& lamp = b.Add<Camera>(b.Object("Lamp", &stage));
    b.Build();
    // Keys out of order are sorted; the track's target is found by path below the director.
    d.Play(TimelineAsset::Parse("zoom", R"({"duration": 2, "tracks": [{"object": "Lamp", "component": "Host.Camera",
        "field": "orthographicSize", "keys": [{"time": 1.5, "value": 2}, {"time": 0.5, "value": 4}]}]})"),
           DirectorWrapMode::Hold);
    struct Step {
        double delta;
        float size;
    };
    for (const Step& s : std::vector<Step>{{0.25, 4}, {0.75, 3}, {0.25, 2.5f}, {1, 2}}) {
        runtime->Step(s.delta);
        EXPECT_NEAR(lamp.orthographicSize, s.size, 1e-5) << "at " << d.Time();
    }
    d.Rewind();
    // Rewind applies the tracks for time 0 itself, so the field is back at the first key's value
    // without a step.
    EXPECT_EQ(lamp.orthographicSize, 4);
}

// What the text alone shows to be wrong is refused by Parse: no keys, an empty component name, a
// time that is no number, and 1e39, which is beyond the range of a float. Whether the target
// exists is known once a director plays the timeline, so that is logged instead.
TEST_F(TimelineTrackTest, BadTracksAreRefusedAndMissingTargetsReportedOnce) {
    for (const char* text : {
             R"({"duration": 1, "tracks": [{"component": "Host.Camera", "field": "depth", "keys": []}]})",
             R"({"duration": 1, "tracks": [{"component": "", "field": "depth", "keys": [{"time": 0, "value": 1}]}]})",
             R"({"duration": 1, "tracks": [{"component": "Host.Camera", "field": "depth",
                 "keys": [{"time": "NaN", "value": 1}]}]})",
             R"({"duration": 1, "tracks": [{"component": "Host.Camera", "field": "depth",
                 "keys": [{"time": 0, "value": 1e39}]}]})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TimelineAsset::Parse("bad", text), std::runtime_error);
    }
    SceneBuilder b("Stage");
    auto& d = b.Add<PlayableDirector>(b.Object("Stage"));
    b.Build();
    LogCapture log;
    d.Play(TimelineAsset::Parse("lost", R"({"duration": 1, "tracks": [
        {"object": "Nowhere", "component": "Host.Camera", "field": "depth", "keys": [{"time": 0, "value": 1}]},
        {"component": "Host.PlayableDirector", "field": "speed", "keys": [{"time": 0, "value": 1}]}]})"),
           DirectorWrapMode::Hold);
    // Three frames with two lost tracks still give two errors: a track is reported once and not
    // again in each frame.
    runtime->StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "moves the number 'depth' of Host.Camera on 'Nowhere', which is not there."));
    EXPECT_EQ(d.extrapolationMode, DirectorWrapMode::Hold);
}

} // namespace
