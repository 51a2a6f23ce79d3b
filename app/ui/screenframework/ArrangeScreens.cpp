/*
 * Walks two levels below the root interface, canvases and then their screens, and in one pass sets
 * each screen's active state and placement. The two lists are filled from the hierarchy here and
 * are not among the visited fields.
 */
#include "app/ui/screenframework/ArrangeScreens.hpp"

#include "app/ui/screenframework/ScreenController.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

void ArrangeScreens::Awake() {
    host::RectTransform* root = rootInterface.Get();
    if (!root) {
        host::Log::Error("ArrangeScreens on " + GetObject().Name() + " has no root interface.");
        return;
    }
    listOfCanvases.clear();
    listOfScreens.clear();
    for (host::SceneObject* canvas : root->GetObject().Children())
        listOfCanvases.emplace_back(canvas);
    // The canvases are resolved again from their references, so one that has gone by its turn is
    // skipped.
    for (auto& canvasRef : listOfCanvases) {
        host::SceneObject* canvas = canvasRef.Get();
        if (!canvas)
            continue;
        for (host::SceneObject* screen : canvas->Children()) {
            listOfScreens.emplace_back(screen);
            const bool first = screen->GetComponent<FirstScreen>() != nullptr;
            if (first != screen->ActiveSelf())
                screen->SetActive(first);
            // A screen without a rect is still listed and switched, just not stretched. Scale is
            // left alone here.
            if (auto* rect = screen->GetComponent<host::RectTransform>()) {
                rect->SetSizeDelta({0, 0});
                rect->SetPivot({0.5f, 0.5f});
                screen->SetLocalPosition({0, 0, 0});
                rect->SetAnchoredPosition({0, 0});
                rect->SetAnchors({0, 0}, {1, 1});
            }
        }
    }
}

void ArrangeScreens::Fields(host::FieldVisitor& v) {
    v.Field("rootInterface", rootInterface);
}

HOST_REGISTER_COMPONENT(ArrangeScreens, "ArrangeScreens");

} // namespace Orlind::App::Screens
