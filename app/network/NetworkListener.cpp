/*
 * Times a small probe request at intervals and turns the answers into a published network state.
 * MonitoringCycle wakes about once a second and starts probes through UpdateNetworkStatus; an
 * answer goes through Classify into SetStateTo, which decides whether to publish it. The state,
 * the events and the probe sit in one Statics value, so Start resets the readings for the whole
 * app but leaves subscribers and a chosen probe in place.
 */
#include "app/network/NetworkListener.hpp"

#include <optional>

#include "app/network/WebService.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "store/RuntimeValue.hpp"
#include "time/Clock.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(NetworkListener, "Orlind.App.NetworkListener");

namespace {

struct Statics {
    NetworkState networkState = NetworkState::Undecided;
    NetworkState lastNetworkState = NetworkState::Undecided;
    // Kept in double: the float of the interface rounds now - 4 + 4 either way, which would let the very
    // first step probe at random.
    double lastUpdatedTime = 0;
    bool forceUpdateToNone = false;
    host::Event<NetworkState> networkStatusChanged;
    host::Event<bool> networkConnectionAvalible;
    NetworkListener::Probe probe;
};
host::RuntimeValue<std::optional<Statics>> g_statics;

// Creates the statics on first use, so the static methods work before a component has started and
// after ResetStatics. A reset ends the life of the object, so fetch the reference again after a
// co_await instead of keeping it.
Statics& S() {
    if (!g_statics)
        g_statics.Value().emplace();
    return *g_statics;
}

double Now() {
    return host::Clock::Time();
}

// Time read back after an addition differs from the sum by rounding; a step counts as later only beyond it.
constexpr double Epsilon = 1e-6;

// The limits themselves belong to the better state: 4 seconds is Ok and 4.5 is Bad, 8 is still Bad
// and 8.1 is VeryBad.
NetworkState Classify(bool answered, double elapsed) {
    if (!answered)
        return NetworkState::None;
    if (elapsed > 8)
        return NetworkState::VeryBad;
    if (elapsed > 4)
        return NetworkState::Bad;
    return NetworkState::Ok;
}

} // namespace

NetworkState NetworkListener::networkState() {
    return S().networkState;
}
NetworkState NetworkListener::lastNetworkState() {
    return S().lastNetworkState;
}
float NetworkListener::lastUpdatedTime() {
    return static_cast<float>(S().lastUpdatedTime);
}
bool NetworkListener::IsAvailable() {
    return S().networkState != NetworkState::None;
}
void NetworkListener::NotifyNotAvailable() {
    S().forceUpdateToNone = true;
}
host::Event<NetworkState>& NetworkListener::NetworkStatusChanged() {
    return S().networkStatusChanged;
}
host::Event<bool>& NetworkListener::NetworkConnectionAvalible() {
    return S().networkConnectionAvalible;
}
void NetworkListener::SetProbe(Probe probe) {
    S().probe = std::move(probe);
}
void NetworkListener::ResetStatics() {
    g_statics.Reset();
}

void NetworkListener::SetStateTo(NetworkState reading) {
    Statics& s = S();
    // With Ok published and last read, the readings None, Ok, None publish nothing, while None,
    // None publishes None at the second one. A single lost probe therefore does not disturb the
    // subscribers.
    const bool confirmed = reading == NetworkState::Undecided || reading == s.lastNetworkState;
    s.lastNetworkState = reading;
    if (confirmed && reading != s.networkState) {
        // Stored before the events are raised, so a handler that calls networkState() or
        // IsAvailable() sees the new state.
        s.networkState = reading;
        host::Log::Info("Network: " + host::EnumToString(reading) + ".");
        s.networkStatusChanged.Raise(reading);
        s.networkConnectionAvalible.Raise(reading != NetworkState::None);
    }
}

void NetworkListener::Start() {
    Statics& s = S();
    // Started at time 10, this stores 6. A step still at 10 finds 4 seconds elapsed, which is not
    // beyond the cooldown, and the next one, a second later, finds 5 and sends the first probe.
    s.lastUpdatedTime = Now() - OnlineAvailabilityCheckCooldown;
    s.networkState = NetworkState::Undecided;
    s.lastNetworkState = NetworkState::Undecided;
    StartTask(MonitoringCycle());
}

host::FrameTask NetworkListener::MonitoringCycle() {
    while (true) {
        Statics& s = S();
        const double now = Now();
        if (now - s.lastUpdatedTime > OnlineAvailabilityCheckCooldown + Epsilon) {
            UpdateNetworkStatus();
            // The statics are fetched again because the probe is replaceable code that may have
            // reset them. The stamp is the start of the probe, not its answer, so a slow answer
            // does not hold back the next probe.
            S().lastUpdatedTime = now;
        }
        // The forced None passes through the same debounce: after an Ok reading it only becomes
        // the last reading, and a second None must follow before it is published. The new time
        // stamp also puts off the next probe by a full cooldown.
        if (S().forceUpdateToNone) {
            SetStateTo(NetworkState::None);
            S().lastUpdatedTime = now;
            S().forceUpdateToNone = false;
        }
        co_await host::WaitSeconds{1};
    }
}

void NetworkListener::UpdateNetworkStatus() {
    // Each probe captures its own start by value, so overlapping probes are timed separately even
    // when their answers arrive out of order.
    const double start = host::Clock::Time();
    // The answer may come after overlapping probes; each reading is fed as it arrives.
    auto answer = [start](bool answered) { SetStateTo(Classify(answered, host::Clock::Time() - start)); };
    if (S().probe)
        S().probe(*this, answer);
    else
        WebService::IsAvailable(*this, answer);
}

} // namespace Orlind::App
