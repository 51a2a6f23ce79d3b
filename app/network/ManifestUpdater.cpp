/*
 * Fetches the catalogue list once after a delay and keeps the last reply in a static value shared
 * by the app. Start runs the delay as a frame task, which then uses the same static fetch that
 * other code can call directly.
 */
#include "app/network/ManifestUpdater.hpp"

#include "app/network/ManifestDownloader.hpp"
#include "app/network/NetworkListener.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(ManifestUpdater, "Orlind.App.ManifestUpdater");

void ManifestUpdater::DownloadManifestImmediate(host::Component& runner,
                                                std::function<void(std::optional<std::string>)> callback) {
    ManifestDownloader::GetManifest(runner, [callback = std::move(callback)](std::optional<std::string> text) {
        // A failed fetch arrives without a value and must not erase an earlier list. The copy is
        // made before text is moved into the callback.
        if (text)
            loadedManifest = text;
        if (callback)
            callback(std::move(text));
    });
}

void ManifestUpdater::Start() {
    StartTask(UpdateAfterDelay());
}

host::FrameTask ManifestUpdater::UpdateAfterDelay() {
    co_await host::WaitRealSeconds{StartDelaySeconds};
    // The state is looked at only once: if it is None at this moment, this task ends without a
    // fetch and does not try again.
    if (NetworkListener::IsAvailable())
        DownloadManifestImmediate(*this, nullptr);
}

} // namespace Orlind::App
