#pragma once
#include <stdexcept>
#include <string>

namespace host::cloud {

// Failures of the cloud back end's operations; the tasks of the operations fail with these.
class CloudError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The device has no connection (the back end was switched offline).
class CloudOfflineError : public CloudError {
public:
    CloudOfflineError() : CloudError("The client is offline.") {}
};
// A stored file or object that does not exist.
class CloudNotFoundError : public CloudError {
public:
    using CloudError::CloudError;
};
// A rejected sign-in.
class CloudAuthError : public CloudError {
public:
    using CloudError::CloudError;
};
// A path, address or argument that the back end refuses.
class CloudInvalidArgumentError : public CloudError {
public:
    using CloudError::CloudError;
};
// A stored document that is not a JSON object.
class MalformedDocumentError : public CloudError {
public:
    using CloudError::CloudError;
};

} // namespace host::cloud
