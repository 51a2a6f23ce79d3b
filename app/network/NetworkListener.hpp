#pragma once
#include <functional>

#include "app/network/NetworkState.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"

namespace Orlind::App {

// Watches the quality of the connection: every few seconds of scaled app time it times a small request
// (the probe) and publishes a NetworkState through app-wide events, once two readings in a row agree.
// The component runs the monitor; its statics are shared by the whole app, and ResetStatics() returns
// them to their start (tests).
class NetworkListener : public host::Component {
public:
    // Sends one probe as a frame task of `runner` and calls `answer` with whether it was answered.
    using Probe = std::function<void(host::Component& runner, std::function<void(bool)> answer)>;

    // Minimum seconds between probe starts.
    static constexpr float OnlineAvailabilityCheckCooldown = 4.0f;

    static NetworkState networkState();
    static NetworkState lastNetworkState();
    static float lastUpdatedTime();

    // The published state is not None (also while it is still Undecided).
    static bool IsAvailable();
    // The next monitoring step feeds a None reading.
    static void NotifyNotAvailable();
    // The debounce: a reading is published when it repeats the last reading (or is Undecided) and differs
    // from the published state; NetworkStatusChanged, then NetworkConnectionAvalible, are raised.
    static void SetStateTo(NetworkState reading);

    static host::Event<NetworkState>& NetworkStatusChanged();
    // True when the new state is not None.
    static host::Event<bool>& NetworkConnectionAvalible();

    // The probe the monitor sends; WebService::IsAvailable unless set (tests script it).
    static void SetProbe(Probe probe);
    static void ResetStatics();

protected:
    void Start() override;

private:
    host::FrameTask MonitoringCycle();
    void UpdateNetworkStatus();
};

} // namespace Orlind::App
