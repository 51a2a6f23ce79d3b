/*
 * Keeps the one back end shared by the program and gives status values their names as text.
 */
#include "cloud/CloudBackend.hpp"

#include <stdexcept>

#include "store/RuntimeValue.hpp"

namespace host::cloud {
namespace {
host::RuntimeValue<std::shared_ptr<CloudBackend>> g_instance;
}

CloudBackend& CloudBackend::Instance() {
    if (!g_instance)
        throw std::logic_error("No cloud back end is set.");
    return *g_instance;
}
// Returns null instead of throwing when none is set. The caller's copy keeps the back end alive
// after SetInstance replaces it, which the reference from Instance() does not.
std::shared_ptr<CloudBackend> CloudBackend::SharedInstance() {
    return g_instance;
}
bool CloudBackend::HasInstance() {
    return g_instance != nullptr;
}
void CloudBackend::SetInstance(std::shared_ptr<CloudBackend> backend) {
    g_instance = std::move(backend);
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    // Leaves the switch for the final return, so a number outside the enum also gets a name and
    // not a null pointer.
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        break;
    }
    return "Pending";
}

} // namespace host::cloud
