#include "app/flows/developer/EnableElementsInDevMode.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(EnableElementsInDevMode, "Orlind.App.EnableElementsInDevMode");

void EnableElementsInDevMode::Fields(host::FieldVisitor& v) {
    v.Field("targets", targets);
}

void EnableElementsInDevMode::OnEnable() {
    const bool devMode = Session::IsDevModeEnabled();
    for (auto& target : targets)
        if (auto* object = target.Get())
            object->SetActive(devMode);
}

} // namespace Orlind::App
