// The network monitor on the virtual clock with a scripted probe: its debounce, the classification by
// answer time and the probe cadence.
#include <gtest/gtest.h>

#include "app/network/NetworkListener.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"

namespace {

using Orlind::App::NetworkListener;
using Orlind::App::NetworkState;

class NetworkMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        // Both events write into one journal, so the tests check their order as well as their
        // number: "changed" comes before "available".
        NetworkListener::NetworkStatusChanged().Subscribe(
            [this](NetworkState s) { journal.push_back("changed " + host::EnumToString(s)); });
        NetworkListener::NetworkConnectionAvalible().Subscribe(
            [this](bool available) { journal.push_back("available " + host::text::Bool(available)); });
    }

    // A listener whose probes the test answers: each started probe is kept with its start time.
    struct Pending {
        // Virtual clock time in seconds, to be compared with other starts and with
        // lastUpdatedTime().
        double started;
        std::function<void(bool)> answer;
    };
    NetworkListener& StartScriptedListener() {
        // Installed before the listener exists, so no real probe can start. The answer callback is
        // stored and not called; the test decides when, and whether, a probe is answered.
        NetworkListener::SetProbe([this](host::Component&, std::function<void(bool)> answer) {
            probes.push_back({host::Clock::Time(), std::move(answer)});
        });
        auto& listener = host::World::Current().CreateObject("Network").AddComponent<NetworkListener>();
        rt.Step();
        return listener;
    }

    host::LogCapture log;
    static host::RuntimeOptions Options() {
        host::RuntimeOptions options;
        // Ten frames make a second, so times measured in these tests are only exact to about 0.1
        // s, which is why the bounds leave some room.
        options.frameDelta = 0.1;
        return options;
    }
    host::Runtime rt{Options()};
    std::vector<std::string> journal;
    std::vector<Pending> probes;
};

TEST_F(NetworkMonitor, AStateIsPublishedOnlyAfterTwoEqualReadings) {
    EXPECT_TRUE(NetworkListener::IsAvailable()) << "Undecided counts as available";
    struct Step {
        NetworkState reading;
        NetworkState published;
        std::vector<std::string> raised;
    };
    // Each row feeds one reading. The first Ok is only a candidate and the second publishes it. In
    // None, Ok, None the Ok between breaks the pair, so the second None counts as a first again
    // and only the next one publishes. Bad followed by Ok are different readings, so neither
    // publishes. The last row is the exception: Undecided is published at once, without a second
    // reading.
    const std::vector<Step> steps = {
        {NetworkState::Ok, NetworkState::Undecided, {}},
        {NetworkState::Ok, NetworkState::Ok, {"changed Ok", "available True"}},
        {NetworkState::None, NetworkState::Ok, {}},
        {NetworkState::Ok, NetworkState::Ok, {}},
        {NetworkState::None, NetworkState::Ok, {}},
        {NetworkState::None, NetworkState::None, {"changed None", "available False"}},
        {NetworkState::None, NetworkState::None, {}},
        {NetworkState::Bad, NetworkState::None, {}},
        {NetworkState::Ok, NetworkState::None, {}},
        {NetworkState::Ok, NetworkState::Ok, {"changed Ok", "available True"}},
        {NetworkState::Undecided, NetworkState::Undecided, {"changed Undecided", "available True"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        journal.clear();
        NetworkListener::SetStateTo(steps[i].reading);
        EXPECT_EQ(NetworkListener::networkState(), steps[i].published) << "step " << i;
        EXPECT_EQ(NetworkListener::lastNetworkState(), steps[i].reading) << "step " << i;
        // Availability follows the published state, not the latest reading: after a single None
        // the service still counts as available.
        EXPECT_EQ(NetworkListener::IsAvailable(), steps[i].published != NetworkState::None) << "step " << i;
        EXPECT_EQ(journal, steps[i].raised) << "step " << i;
    }
}

TEST_F(NetworkMonitor, AReadingIsClassifiedByTheTimeItsProbeTookToAnswer) {
    StartScriptedListener();
    struct Case {
        double answerAfter;
        bool answered;
        NetworkState reading;
    };
    // Answers after 1 s and 3.9 s are Ok, 5 s is Bad and 9 s is VeryBad, while a negative answer
    // is None however quickly it comes. One listener serves all the cases, so each waits for a new
    // probe of its own.
    for (const Case& c :
         {Case{1, true, NetworkState::Ok}, Case{5, true, NetworkState::Bad}, Case{9, true, NetworkState::VeryBad},
          Case{0.5, false, NetworkState::None}, Case{3.9, true, NetworkState::Ok}}) {
        const size_t before = probes.size();
        ASSERT_TRUE(rt.StepUntil([&] { return probes.size() > before; }, 200));
        // Copied out of the vector, because a probe started during the wait could make it grow and
        // move its elements.
        Pending probe = probes.back();
        rt.StepSeconds(c.answerAfter);
        probe.answer(c.answered);
        EXPECT_EQ(NetworkListener::lastNetworkState(), c.reading) << "answered after " << c.answerAfter << " s";
    }
}

TEST_F(NetworkMonitor, ProbesStartAtMostEveryFourSecondsAndAForcedNoneIsOneReading) {
    StartScriptedListener();
    EXPECT_TRUE(probes.empty()) << "the first step probes nothing";
    rt.StepSeconds(30);
    // No probe is answered here, yet new ones keep starting. With gaps below 5.3 s, the fifth
    // starts at about 22 s at the latest, well within the 30 s.
    ASSERT_GE(probes.size(), 5u);
    EXPECT_NEAR(probes[0].started, 1.0, 0.15) << "the first probe starts at the second step";
    for (size_t i = 1; i < probes.size(); ++i) {
        EXPECT_GT(probes[i].started - probes[i - 1].started, 4.0);
        EXPECT_LT(probes[i].started - probes[i - 1].started, 5.3);
    }

    // A forced None is fed once at the next step and postpones the next probe; alone it publishes nothing.
    size_t count = probes.size();
    ASSERT_TRUE(rt.StepUntil([&] { return probes.size() > count; }));
    const double probed = probes.back().started;
    // The forced None arrives 1.5 s after a probe. The 1.05 s that follow span one full monitor
    // step, which happens about once a second, so the reading is sure to have been taken.
    rt.StepSeconds(1.5);
    NetworkListener::NotifyNotAvailable();
    rt.StepSeconds(1.05);
    EXPECT_EQ(NetworkListener::lastNetworkState(), NetworkState::None);
    EXPECT_EQ(NetworkListener::networkState(), NetworkState::Undecided);
    const double forcedAt = NetworkListener::lastUpdatedTime();
    EXPECT_GT(forcedAt, probed + 1.5);
    count = probes.size();
    ASSERT_TRUE(rt.StepUntil([&] { return probes.size() > count; }));
    // This proves the delay: an undisturbed probe would start less than 5.3 s after the previous
    // one, but forcedAt + 4 is more than 5.5 s after it.
    EXPECT_GT(probes.back().started, forcedAt + 4.0);
    EXPECT_TRUE(journal.empty());
}

} // namespace
