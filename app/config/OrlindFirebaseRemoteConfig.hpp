#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/config/RemoteConfigValues.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::FirebaseIntegration {

// Loads the typed remote configuration from the back end's remote-configuration client.
class OrlindFirebaseRemoteConfig {
public:
    struct ConfigProperty {
        std::string name;
        Backend::RemoteConfigValueAttribute attribute;
        // The key: the marker's Key, or the property's name.
        std::string Key() const { return attribute.Key.empty() ? name : attribute.Key; }
    };

    // Settings, defaults, fetch (cached 5 s for a signed-in user, else 30 min), activate, read. Fails
    // when the client cannot fetch; the caller then keeps its previous record.
    static host::Task<Backend::RemoteConfigValues> LoadRemoteConfig(bool devMode);
    static std::vector<ConfigProperty> GetConfigProperties();
    // The built-in defaults by key.
    static std::map<std::string, nlohmann::ordered_json> GetDefaultsConfigValueDict();
    // The record from the activated configuration: built-in defaults, replaced only by values the server
    // sent; in developer mode a key with "_dev" appended wins when the client knows it.
    static Backend::RemoteConfigValues ReadRemoteConfigState(bool devMode);
};

} // namespace Orlind::App::FirebaseIntegration
