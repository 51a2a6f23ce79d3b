#pragma once
#include <functional>
#include <optional>
#include <string>

#include "objects/Component.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {

// Fetches the legacy catalogue list once, 300 seconds of real time after the component starts, while the
// network monitor reports a connection. Nothing in the app reads the list.
class ManifestUpdater : public host::Component {
public:
    static constexpr double StartDelaySeconds = 300;

    // The last list received; none at start.
    static inline host::RuntimeValue<std::optional<std::string>> loadedManifest;

    // Fetches the list now; a received list is kept in loadedManifest and passed to the callback (none on
    // failure, which keeps the last list).
    static void DownloadManifestImmediate(host::Component& runner,
                                          std::function<void(std::optional<std::string>)> callback);

protected:
    void Start() override;

private:
    host::FrameTask UpdateAfterDelay();
};

} // namespace Orlind::App
