/*
 * Connects a folder-based cloud back end to the app, starts its loopback server, adds the packaged
 * sounds and begins loading the first scene. Start and Stop are paired through started_: a second
 * Start, or a Stop without a Start, does nothing. The scene load finishes later, and its outcome
 * reaches the owner through a shared flag. Stop also clears the app's static state, so that a
 * later Start does not meet the previous run's session, favourites or loader.
 */
#include "app/startup/AppStartup.hpp"

#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/network/NetworkListener.hpp"
#include "app/network/WebService.hpp"
#include "audio/AudioAssets.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace Orlind::App {

AppStartup::AppStartup(AppStartOptions options) : options_(std::move(options)) {}

AppStartup::~AppStartup() {
    // An explicit Stop beforehand is fine, as started_ is then false and this call returns at
    // once.
    Stop();
}

void AppStartup::Start() {
    if (started_)
        return;
    started_ = true;
    backend_ = host::cloud::FolderBackend::Create(options_.cloudFolder);
    host::cloud::CloudBackend::SetInstance(backend_);
    host::Log::Info("Cloud back end: " + options_.cloudFolder);
    // The same server stands in for the legacy web service, so that the network monitor's probe is
    // answered while the device has a network (and fails, like every request, while it has none).
    backend_->HttpServer().ServePrefix(LegacyWebServicePath, 200);
    if (auto served = backend_->StartHttpServer(); !served)
        host::Log::Warning("The cloud's storage is not served over loopback: " + served.error);
    else
        WebService::SetStandInHost(backend_->HttpServer().BaseUrl() + LegacyWebServicePath);
    // The app's own sounds are among its packaged resources.
    if (const auto& resources = host::Runtime::Current().Options().appResourcesFolder; !resources.empty())
        host::AudioAssets::AddFolder(AudioSourceName, resources);
    // The sounds and the back end are already in place here, so a caller without a first scene
    // still has both.
    if (options_.firstScene.empty())
        return;
    sceneLoaded_ = host::SceneManager::sceneLoaded.Subscribe(
        [](host::Scene& scene, host::LoadSceneMode) { host::Log::Info("Loaded scene \"" + scene.Name() + "\"."); });
    host::Log::Info("Starting from \"" + options_.firstScene + "\".");
    auto load = host::SceneManager::LoadSceneAsync(options_.firstScene);
    // The callback captures the shared flag rather than this object, so it can still run after the
    // AppStartup is gone.
    load->completed.Subscribe([failed = firstSceneFailed_](host::AsyncOperation& op) {
        if (op.Failed()) {
            *failed = true;
            host::Runtime::Current().Quit();
        }
    });
}

void AppStartup::Stop() {
    if (!started_)
        return;
    started_ = false;
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoaded_);
    host::AudioAssets::RemoveSource(AudioSourceName);
    BookLoader::Reset();
    Session::Reset();
    Favourites::Reset();
    NetworkListener::ResetStatics();
    OrlindFirebaseAnalyticsEngine::ResetInstalled();
    host::cloud::CloudBackend::SetInstance(nullptr);
    WebService::SetStandInHost("");
    backend_->StopHttpServer();
    backend_.reset();
}

} // namespace Orlind::App
