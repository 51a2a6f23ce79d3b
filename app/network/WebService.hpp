#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "objects/Component.hpp"
#include "tasks/FrameTask.hpp"

namespace Orlind::App {

// The client of the legacy web service (a catalogue list and a developer-device check) and the
// connectivity probe. Addresses come from the preference "Orlind.App.Host", else from the build's
// default, else from a local stand-in the app's start named for the current runtime; without any there
// is no service, and every request fails as a network error.
class WebService {
public:
    static constexpr const char* HostKey = "Orlind.App.Host";
    static constexpr const char* listEndPoint = "api/list";
    static constexpr const char* isDevEndpoint = "api/isdev";
    // Seconds of unscaled time after which a probe that has not finished is aborted.
    static constexpr double ProbeTimeout = 12.0;

    // The base address; it ends with "/".
    static std::string Host();
    // The address of a local stand-in for the service, used while neither the preference nor the build
    // names one; it lasts as long as the current runtime ("" clears it).
    static void SetStandInHost(std::string base);
    // The address the probe sends a HEAD request to: the build's probe target, else Host().
    static std::string ProbeTarget();
    static std::string GetListEndPoint();
    // Each argument is one path segment, percent-encoded, so that no id or name changes the path.
    static std::string GetImageEndPoint(const std::string& stage, const std::string& titleId,
                                        const std::string& imagePath);
    static std::string GetAssetBundleEndPoint(const std::string& stage, const std::string& titleId,
                                              const std::string& platform, const std::string& bundle);

    // Starts the probe as a frame task of `runner`; the callback gets true when the target answered in
    // time, with any status.
    static void IsAvailable(host::Component& runner, std::function<void(bool)> resultCallback);
    // Starts the developer-device check as a frame task of `runner`; true for a 200 answer.
    static void IsDev(host::Component& runner, std::function<void(bool)> resultCallback);
    // A frame-task body that reports the size a HEAD request announces: -1 on an error or a malformed
    // "Content-Length", 0 without one.
    static host::FrameTask GetFileSize(std::string url, std::function<void(int64_t)> resultCallback);

    // "Content-Length" as a size; -1 unless it is decimal digits within 64 bits.
    static int64_t ParseContentLength(const std::string& text);
};

} // namespace Orlind::App
