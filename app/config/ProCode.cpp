/*
 * Runs a single asynchronous check when the component starts, in strict order: hide the object,
 * check the cloud dependencies, set defaults, fetch, activate, read. The object is shown again
 * only after a successful fetch whose activated RCP01 value is true. Problems end in a log line or
 * in silence, and the object then stays hidden.
 */
#include "app/config/ProCode.hpp"

#include <map>
#include <memory>

#include "cloud/CloudBackend.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::FirebaseIntegration {

HOST_REGISTER_COMPONENT(ProCode, "Orlind.App.FirebaseIntegration.ProCode");

void ProCode::Fields(host::FieldVisitor& v) {
    v.Field("text", text);
}

void ProCode::Start() {
    StartTask(Probe());
}

host::FrameTask ProCode::Probe() {
    using namespace host::cloud;
    // Hidden before the first co_await, so the object is not visible while the check runs and each
    // early return leaves it hidden.
    if (auto* shown = text.Get())
        shown->SetActive(false);
    std::shared_ptr<CloudBackend> client = CloudBackend::SharedInstance();
    if (!client) {
        host::Log::Error("Could not resolve all Firebase dependencies: no cloud back end");
        co_return;
    }
    DependencyStatus status = co_await client->CheckAndFixDependenciesAsync();
    if (status != DependencyStatus::Available) {
        co_await host::NextFrameWait{};
        host::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
        co_return;
    }
    std::map<std::string, nlohmann::ordered_json> defaults;
    // With false as the default, RCP01 reads false when the server sent no value for it.
    for (const char* key : {"live001", "RCP01", "RCP02", "RCP03", "RCP04", "RCP05"})
        defaults[key] = false;
    co_await client->SetDefaultsAsync(defaults);
    host::Task<void> fetch = client->FetchAsync(0);
    try {
        co_await fetch;
    } catch (const std::exception&) {
        // The outcome is read from the fetch status below.
    }
    co_await host::NextFrameWait{};
    // Taken after the fetch has ended, because the record is a copy and an earlier one would
    // describe an earlier fetch.
    ConfigInfo info = client->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
        // Activation is awaited, so that the value read below is the one just fetched.
        co_await client->ActivateAsync();
        host::Log::Info("Remote data loaded and ready (last fetch time " + info.fetchTime.ToIsoString() + ").");
        bool show = false;
        // A value that cannot be read as a boolean counts as false, and the check still finishes
        // normally.
        try {
            show = client->GetValue("RCP01").BooleanValue();
        } catch (const std::exception&) {
            show = false;
        }
        // The reference is resolved again here, so no raw pointer is kept across the awaits.
        if (auto* shown = text.Get())
            shown->SetActive(show);
        break;
    }
    case LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            host::Log::Info("Fetch throttled until " + info.throttledEndTime.ToIsoString());
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
            host::Log::Info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending:
        host::Log::Info("Latest Fetch call still pending.");
        break;
    }
}

} // namespace Orlind::App::FirebaseIntegration
