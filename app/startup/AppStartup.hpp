#pragma once
#include <memory>
#include <string>

#include "event/Event.hpp"
#include "tasks/Task.hpp"

namespace host::cloud {
class FolderBackend;
}

namespace Orlind::App {

struct AppStartOptions {
    // The local cloud back end's folder.
    std::string cloudFolder;
    // The scene the app starts from; empty loads none (a test that builds its interface in code).
    std::string firstScene = "Preload";
};

// Starts and stops the app on the current runtime: the cloud back end (its stored files served over
// loopback HTTP, as from a real storage service, and a stand-in for the legacy web service beside
// them), the app's sounds, and the interface from the first scene,
// whose start-up sequence loads the catalogue and installs the analytics sink. Stop undoes Start in
// reverse order.
class AppStartup {
public:
    static constexpr const char* AudioSourceName = "app";
    // Where the cloud's loopback server answers as the legacy web service.
    static constexpr const char* LegacyWebServicePath = "/legacy-web-service/";

    explicit AppStartup(AppStartOptions options);
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    void Start();
    void Stop();

    const std::shared_ptr<host::cloud::FolderBackend>& Backend() const { return backend_; }
    // Whether the first scene failed to load (the app cannot run).
    bool FirstSceneFailed() const { return *firstSceneFailed_; }

private:
    AppStartOptions options_;
    std::shared_ptr<host::cloud::FolderBackend> backend_;
    host::EventToken sceneLoaded_;
    bool started_ = false;
    std::shared_ptr<bool> firstSceneFailed_ = std::make_shared<bool>(false);
};

} // namespace Orlind::App
