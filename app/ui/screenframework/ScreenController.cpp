/*
 * Switches off the owned screen or overlay and hands it to its class's instance holder, so that
 * later navigation can reach it while it is inactive.
 */
#include "app/ui/screenframework/ScreenController.hpp"

#include "app/ui/screenframework/OverlayBase.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

void ScreenController::Awake() {
    host::Component* owned = ownedScreen.Get();
    if (!owned) {
        host::Log::Error("ScreenController on " + GetObject().Name() + " owns no screen or overlay.");
        return;
    }
    host::SceneObject& object = owned->GetObject();
    if (object.ActiveSelf())
        object.SetActive(false);
    // The lookup goes through the owned component's object, so `ownedScreen` may refer to another
    // component beside the screen or overlay.
    if (auto* screen = object.GetComponent<ScreenBase>())
        screen->RegisterInstance();
    if (auto* overlay = object.GetComponent<OverlayBase>())
        overlay->RegisterInstance();
}

void ScreenController::Fields(host::FieldVisitor& v) {
    v.Field("ownedScreen", ownedScreen);
}

HOST_REGISTER_COMPONENT(ScreenController, "ScreenController");
HOST_REGISTER_COMPONENT(FirstScreen, "FirstScreen");

} // namespace Orlind::App::Screens
