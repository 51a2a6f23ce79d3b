#pragma once
#include <string>

namespace Orlind::App {

// The app's own page in the platform's app store: the store's link form followed by the app's package
// identifier, a setting of the build (ORLIND_APP_PACKAGE_IDENTIFIER).
class AppStorePage {
public:
    static std::string PackageIdentifier();
    // The address on the current platform; empty on a platform whose store link form is not known.
    static std::string Address();
    // Opens the address as an external address; logs a warning and opens nothing without one.
    static void Open();
};

} // namespace Orlind::App
