/*
 * Builds the service's addresses from a base chosen at each call and runs short HEAD and POST
 * requests as frame tasks that report through a callback. The endpoint methods append their path
 * directly to Host(), so the base must bring its own final slash. Probe, DevCheck and GetFileSize
 * share one pattern: send, wait a frame at a time, judge the result, call back, and dispose the
 * request when the task ends. IsAvailable and IsDev start their task on the given runner, while
 * GetFileSize leaves that to its caller.
 */
#include "app/network/WebService.hpp"

#include <cctype>
#include <charconv>
#include <memory>

#include "app/device/DeviceIdentifierUtility.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"
#include "web/WebRequest.hpp"
#include "json/Utf8.hpp"

#ifndef ORLIND_LEGACY_WEB_SERVICE_HOST
#define ORLIND_LEGACY_WEB_SERVICE_HOST ""
#endif
#ifndef ORLIND_PROBE_TARGET
#define ORLIND_PROBE_TARGET ""
#endif

namespace Orlind::App {
namespace {

// Percent-encodes everything but the unreserved characters, and "." and ".." as well, so that the text
// is one segment that names nothing but itself.
std::string Segment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned because std::isalnum must not be given a negative value, and because the
    // shift below has to give an index from 0 to 15 for bytes above 127.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '~' || (c == '.' && text != "." && text != "..")) {
            out += static_cast<char>(c);
        } else {
            // The byte is written as two hex digits, high half first: "/" is 0x2F, so "a/b"
            // becomes "a%2Fb". The text ".." becomes "%2E%2E", while the dot in "cover.png" stays.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The stand-in's address, kept for the current runtime.
struct StandIn {
    std::string host;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<StandIn>& state) {
        // The hook does no work; its capture of the state is what matters, as it keeps the state
        // alive for as long as the runtime holds the hook.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};

// Releases a request however the frame task that holds it ends.
struct DisposeAtEnd {
    std::shared_ptr<host::WebRequest> request;
    ~DisposeAtEnd() {
        if (request)
            request->Dispose();
    }
};

bool IsNetworkError(const host::WebRequest& request) {
    return request.GetResult() == host::WebRequest::Result::ConnectionError ||
           request.GetResult() == host::WebRequest::Result::DataProcessingError;
}

host::FrameTask Probe(std::function<void(bool)> resultCallback) {
    DisposeAtEnd hold{host::WebRequest::Head(WebService::ProbeTarget())};
    // Unscaled time lets the limit run out even while the app's scaled time is slowed or paused.
    const double start = host::Clock::UnscaledTime();
    hold.request->SendWebRequest();
    bool timedOut = false;
    while (!hold.request->IsDone()) {
        // Checked once a frame, so the abort comes on the first frame after the limit. A request
        // that is done by then leaves the loop normally and is not counted as timed out.
        if (host::Clock::UnscaledTime() - start > WebService::ProbeTimeout) {
            hold.request->Abort();
            timedOut = true;
            break;
        }
        co_await host::NextFrameWait{};
    }
    // The status code is not looked at, because even a 404 or 500 shows that the target answered.
    // The timeout has its own flag, so the outcome does not depend on what result an aborted
    // request reports.
    const bool reachable = !timedOut && !IsNetworkError(*hold.request);
    if (resultCallback)
        resultCallback(reachable);
}

host::FrameTask DevCheck(std::function<void(bool)> resultCallback) {
    host::WebRequest::FormFields fields = {{"id", Utility::DeviceIdentifierUtility::GetDeviceIdentifier()}};
    DisposeAtEnd hold{host::WebRequest::Post(WebService::Host() + WebService::isDevEndpoint, fields)};
    hold.request->SendWebRequest();
    while (!hold.request->IsDone())
        co_await host::NextFrameWait{};
    // Stricter than the probe: a 204 or a 404 gives false, and so does a network error, so a false
    // answer does not prove that the service refused the device.
    const bool dev = !IsNetworkError(*hold.request) && hold.request->ResponseCode() == 200;
    if (resultCallback)
        resultCallback(dev);
}

} // namespace

std::string WebService::Host() {
    // Presence decides, not content: a stored preference is returned even when it is empty, and
    // the later sources are then not tried.
    if (host::Prefs::HasKey(HostKey))
        return host::Prefs::GetString(HostKey);
    if (const std::string built = ORLIND_LEGACY_WEB_SERVICE_HOST; !built.empty())
        return built;
    const StandIn* standIn = host::RuntimeLocal<StandIn>::Get();
    return standIn ? standIn->host : std::string();
}

void WebService::SetStandInHost(std::string base) {
    if (auto* standIn = host::RuntimeLocal<StandIn>::Get())
        standIn->host = std::move(base);
}

std::string WebService::ProbeTarget() {
    const std::string target = ORLIND_PROBE_TARGET;
    return target.empty() ? Host() : target;
}

std::string WebService::GetListEndPoint() {
    return Host() + listEndPoint;
}

std::string WebService::GetImageEndPoint(const std::string& stage, const std::string& titleId,
                                         const std::string& imagePath) {
    // Stage "live", title "a/b" and image "cover.png" give "resources/images/live/a%2Fb/cover.png"
    // after the base. An image path with slashes therefore becomes one segment and not a chain of
    // folders.
    return Host() + "resources/images/" + Segment(stage) + "/" + Segment(titleId) + "/" + Segment(imagePath);
}

std::string WebService::GetAssetBundleEndPoint(const std::string& stage, const std::string& titleId,
                                               const std::string& platform, const std::string& bundle) {
    return Host() + "resources/assets/" + Segment(stage) + "/" + Segment(titleId) + "/" + Segment(platform) + "/" +
           Segment(bundle);
}

void WebService::IsAvailable(host::Component& runner, std::function<void(bool)> resultCallback) {
    runner.StartTask(Probe(std::move(resultCallback)));
}

void WebService::IsDev(host::Component& runner, std::function<void(bool)> resultCallback) {
    runner.StartTask(DevCheck(std::move(resultCallback)));
}

int64_t WebService::ParseContentLength(const std::string& text) {
    int64_t value = -1;
    // std::from_chars accepts a minus sign by itself, so without this test "-5" would come back as
    // -5 and not as the -1 that marks a malformed size.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. "12 MB" parses as 12 but stops before the end of the text, and
    // 9223372036854775808, one more than int64_t can hold, reports an error although all its
    // digits were read.
    if (ec != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

// The address is taken by value because the coroutine can outlive the caller's string.
host::FrameTask WebService::GetFileSize(std::string url, std::function<void(int64_t)> resultCallback) {
    DisposeAtEnd hold{host::WebRequest::Head(std::move(url))};
    hold.request->SendWebRequest();
    while (!hold.request->IsDone())
        co_await host::NextFrameWait{};
    // Stays 0 when the reply has no length header, which the callback cannot tell from an
    // announced length of 0.
    int64_t size = 0;
    if (IsNetworkError(*hold.request) || hold.request->ResponseCode() >= 400) {
        host::Log::Error("Error While Getting Length: " + hold.request->Error());
        size = -1;
    } else if (auto length = hold.request->GetResponseHeader("Content-Length")) {
        size = ParseContentLength(*length);
        if (size < 0)
            host::Log::Error("Error While Getting Length: the Content-Length " + host::QuoteForMessage(*length) +
                             " is not a size");
    }
    if (resultCallback)
        resultCallback(size);
}

} // namespace Orlind::App
