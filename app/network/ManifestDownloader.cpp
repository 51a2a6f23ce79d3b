/*
 * Posts a small form to the catalogue list address and hands the reply body to a handler.
 * GetManifest builds the form, sends the request and starts the Download task, which waits frame
 * by frame, reduces the outcome to an optional string and calls the handler. The task and the
 * caller share the request, but the task disposes it on ending, so a caller should read what it
 * needs from it before then.
 */
#include "app/network/ManifestDownloader.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/device/DeviceIdentifierUtility.hpp"
#include "app/network/WebService.hpp"
#include "device/Device.hpp"

namespace Orlind::App {
namespace {

// Releases the request however the frame task ends (also when its runner stops it).
struct DisposeAtEnd {
    std::shared_ptr<host::WebRequest> request;
    ~DisposeAtEnd() { request->Dispose(); }
};

host::FrameTask Download(std::shared_ptr<host::WebRequest> request, ManifestDownloader::Handler handler) {
    // Lives in the coroutine frame, so the request is also disposed when the task is destroyed at
    // the co_await and the lines after the loop never run. In a normal run the handler is called
    // first.
    DisposeAtEnd hold{request};
    while (!request->IsDone())
        co_await host::NextFrameWait{};
    std::optional<std::string> response;
    const bool networkError = request->GetResult() == host::WebRequest::Result::ConnectionError ||
                              request->GetResult() == host::WebRequest::Result::DataProcessingError;
    // A 404 leaves the response without a value, while a 200 with an empty body gives an empty
    // string, so the handler can tell the two apart.
    if (!networkError && request->ResponseCode() < 400)
        if (auto* body = request->GetDownloadHandler<host::DownloadHandlerBuffer>())
            response = body->Text();
    if (handler)
        handler(std::move(response));
}

} // namespace

host::WebRequest::FormFields ManifestDownloader::ListFormFields() {
    host::WebRequest::FormFields fields = {{"platform", host::Device::PlatformName() == "android" ? "android" : "ios"}};
    if (Session::IsDevModeEnabled())
        fields.emplace_back("id", Utility::DeviceIdentifierUtility::GetDeviceIdentifier());
    return fields;
}

std::shared_ptr<host::WebRequest> ManifestDownloader::GetManifest(host::Component& runner,
                                                                  Handler onDownloadedHandler) {
    auto request = host::WebRequest::Post(WebService::GetListEndPoint(), ListFormFields());
    request->SendWebRequest();
    runner.StartTask(Download(request, std::move(onDownloadedHandler)));
    return request;
}

} // namespace Orlind::App
