/*
 * Loads the remote configuration into a RemoteConfigValues object. ConfigProperties hands each
 * property to a visitor, and the three visitors here list the properties, collect their built-in
 * defaults and overlay the server's values. LoadRemoteConfig configures the client, gives it the
 * defaults, fetches, activates and then reads. Each reading starts from a fresh object, so a
 * property without a usable server value keeps its built-in default.
 */
#include "app/config/OrlindFirebaseRemoteConfig.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/config/RemoteConfigJson.hpp"
#include "cloud/CloudBackend.hpp"
#include "log/Log.hpp"
#include "json/JsonReader.hpp"

namespace Orlind::App::FirebaseIntegration {
namespace {

using Backend::RemoteConfigJson;
using Backend::RemoteConfigValueAttribute;
using Json = nlohmann::ordered_json;

// The value goes unused but stays in the signature, because ConfigProperties calls Property the
// same way on every visitor.
struct PropertyLister {
    std::vector<OrlindFirebaseRemoteConfig::ConfigProperty> out;
    template <class T> void Property(const char* name, const RemoteConfigValueAttribute& marker, T&) {
        out.push_back({name, marker});
    }
};

struct DefaultsWriter {
    std::map<std::string, Json> out;
    template <class T> void Property(const char* name, const RemoteConfigValueAttribute& marker, T& value) {
        // An empty marker key means that the property's own name is the key; StateReader applies
        // the same rule, so defaults and server values meet under one key.
        std::string key = marker.Key.empty() ? name : marker.Key;
        // These types become plain JSON values and the others go through RemoteConfigJson.
        // StateReader makes the matching split when reading, so a type moved here must be moved
        // there too.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_floating_point_v<T> ||
                      std::is_same_v<T, int64_t>)
            out[key] = value;
        else
            out[key] = RemoteConfigJson::To(value);
    }
};

// Holds the client by reference, so it must not outlive it. The key list is taken once and not
// refreshed between properties.
struct StateReader {
    host::cloud::CloudBackend& client;
    bool devMode;
    std::vector<std::string> keys;

    template <class T> void Property(const char* name, const RemoteConfigValueAttribute& marker, T& value) {
        std::string key = marker.Key.empty() ? name : marker.Key;
        // The try block surrounds a single property, so a bad value is logged and costs only that
        // property while the visit goes on.
        try {
            // In development mode "IntroScreenPopup_dev" replaces "IntroScreenPopup" if the client
            // lists it. Once chosen, it is final: if its value did not come from the server, the
            // built-in default stays and the plain key is not tried.
            if (devMode && std::find(keys.begin(), keys.end(), key + "_dev") != keys.end())
                key += "_dev";
            host::cloud::ConfigValue configValue = client.GetValue(key);
            // Only what the server sent replaces a built-in default.
            if (configValue.Source() != host::cloud::ValueSource::RemoteValue)
                return;
            // The conversion works on a copy that is moved into value only at the end, so an
            // exception halfway cannot leave a partly changed setting.
            T converted = value;
            // The choice must be made at compile time: Property is built for every type, and a
            // branch such as the boolean one would not compile for a structured setting.
            if constexpr (std::is_same_v<T, bool>)
                converted = configValue.BooleanValue();
            else if constexpr (std::is_same_v<T, std::string>)
                converted = configValue.StringValue();
            else if constexpr (std::is_floating_point_v<T>)
                // One rule with the cloud records: a number beyond the field's range is refused (the default
                // stays), never narrowed to infinity.
                RemoteConfigJson::From(Json(configValue.DoubleValue()), converted);
            else if constexpr (std::is_same_v<T, int64_t>)
                converted = configValue.LongValue();
            else
                RemoteConfigJson::From(
                    host::ReadJson(configValue.StringValue(), host::json_limits::RemoteConfigValue, key), converted);
            value = std::move(converted);
        } catch (const std::exception& e) {
            host::Log::Error(std::string(name) + " threw exception");
            host::Log::Exception(e);
        }
    }
};

} // namespace

std::vector<OrlindFirebaseRemoteConfig::ConfigProperty> OrlindFirebaseRemoteConfig::GetConfigProperties() {
    Backend::RemoteConfigValues values;
    PropertyLister lister;
    values.ConfigProperties(lister);
    return lister.out;
}

// The defaults come from a newly constructed object, so the member initialisers remain their one
// source.
std::map<std::string, Json> OrlindFirebaseRemoteConfig::GetDefaultsConfigValueDict() {
    Backend::RemoteConfigValues values;
    DefaultsWriter writer;
    values.ConfigProperties(writer);
    return writer.out;
}

// Does no fetching: it overlays what the client holds at this moment, so fetched values must have
// been activated before.
Backend::RemoteConfigValues OrlindFirebaseRemoteConfig::ReadRemoteConfigState(bool devMode) {
    Backend::RemoteConfigValues values;
    auto& client = host::cloud::CloudBackend::Instance();
    StateReader reader{client, devMode, client.Keys()};
    values.ConfigProperties(reader);
    return values;
}

host::Task<Backend::RemoteConfigValues> OrlindFirebaseRemoteConfig::LoadRemoteConfig(bool devMode) {
    // Held for the whole load, so that the client outlives every await.
    std::shared_ptr<host::cloud::CloudBackend> backend = host::cloud::CloudBackend::SharedInstance();
    if (!backend)
        throw std::logic_error("No cloud back end is set.");
    auto& client = *backend;
    // A fetch time-out of 0 is the client's own default time-out.
    co_await client.SetConfigSettingsAsync(host::cloud::ConfigSettings{0, 0});
    // The same built-in defaults are given to the client, which reports them with a source other
    // than RemoteValue, so StateReader skips them.
    co_await client.SetDefaultsAsync(GetDefaultsConfigValueDict());
    host::Log::Info("Loading Remote Config");
    co_await client.FetchAsync(OrlindFirebase::IsSignedIn() ? 5.0 : 30.0 * 60.0);
    // The fetch status is logged but not tested; activation and reading follow whatever it is.
    host::Log::Info(std::string("Remote config loaded, last fetch status: ") +
                    host::cloud::LastFetchStatusName(client.Info().lastFetchStatus));
    // In Firebase Remote Config fetched values become visible only on activation, so reading
    // before this step would return the earlier ones.
    co_await client.ActivateAsync();
    co_return ReadRemoteConfigState(devMode);
}

} // namespace Orlind::App::FirebaseIntegration
