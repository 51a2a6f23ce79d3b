#pragma once
#include <stdexcept>

namespace host {

// A bundle that cannot be used: not a zip archive, damaged, beyond the limits, an entry path that leaves
// the archive, a manifest or scene file that is not valid. The message names the bundle and the reason.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bundle that is sound but cannot be loaded now: a bundle of the same name is loaded.
class BundleInUseError : public BundleError {
public:
    using BundleError::BundleError;
};

} // namespace host
