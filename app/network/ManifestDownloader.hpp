#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "objects/Component.hpp"
#include "web/WebRequest.hpp"

namespace Orlind::App {

// The legacy web service's catalogue list request.
class ManifestDownloader {
public:
    using Handler = std::function<void(std::optional<std::string> response)>;

    // POSTs the form ("platform" = "android" or "ios", and in developer mode "id" = the device identifier)
    // to the list address as a frame task of `runner` and returns the request. The handler gets the body,
    // or none on a network error or an error status (400 or above).
    static std::shared_ptr<host::WebRequest> GetManifest(host::Component& runner, Handler onDownloadedHandler);
    // The form fields of the request, in order.
    static host::WebRequest::FormFields ListFormFields();
};

} // namespace Orlind::App
