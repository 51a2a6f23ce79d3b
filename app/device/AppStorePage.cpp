/*
 * Builds the store address for the current platform and opens it outside the app; only "android"
 * has a link form, so elsewhere the address stays empty and opening ends in a logged warning.
 */
#include "app/device/AppStorePage.hpp"

#include "device/Device.hpp"
#include "log/Log.hpp"

namespace Orlind::App {

std::string AppStorePage::PackageIdentifier() {
    return ORLIND_APP_PACKAGE_IDENTIFIER;
}

std::string AppStorePage::Address() {
    if (host::Device::PlatformName() == "android")
        return "market://details?id=" + PackageIdentifier();
    return {};
}

void AppStorePage::Open() {
    const std::string address = Address();
    if (address.empty()) {
        host::Log::Warning("The app store's page of the app is not known on the platform " +
                           host::Device::PlatformName() + ".");
        return;
    }
    host::Device::OpenURL(address);
}

} // namespace Orlind::App
