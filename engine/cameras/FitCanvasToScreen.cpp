/*
 * Keeps a canvas rectangle as large as the page camera's view and centred on it. OnEnable finds
 * the camera through the parent page's viewport, and Update compares the rectangle with the view
 * and writes only real differences.
 */
#include "engine/cameras/FitCanvasToScreen.hpp"

#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/pages/Page.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Camera.hpp"
#include "ui/RectTransform.hpp"

HOST_REGISTER_COMPONENT(FitCanvasToScreen, "FitCanvasToScreen");

void FitCanvasToScreen::Fields(host::FieldVisitor& v) {
    v.Field("FitWhileZooming", FitWhileZooming);
}

void FitCanvasToScreen::OnEnable() {
    auto* page = GetComponentInParent<Wendle::Engine::Page>();
    if (!page)
        return;
    auto* viewport = page->Viewport();
    cam = viewport ? viewport->Cam() : nullptr;
    rectTransform = GetComponent<host::RectTransform>();
}

void FitCanvasToScreen::Update() {
    // A zoom level below 1 means the page is zoomed in.
    if (Wendle::Engine::PinchListener::currentZoomLevel < 1 && !FitWhileZooming)
        return;
    if (!cam || !rectTransform)
        return;
    // The bottom left and top right corners of the view in world units.
    host::Vector3 bl = cam->ViewportToWorldPoint({0, 0, 0});
    host::Vector3 tr = cam->ViewportToWorldPoint({1, 1, 0});
    host::Vector3 scale = rectTransform->LossyScale();
    if (scale.x == 0 || scale.y == 0)
        return;
    // The rectangle's size is in local units, so the world size is divided by the accumulated
    // scale: 10 units at scale 0.01 become 1000. A zero scale has been turned away above.
    host::Vector2 size{(tr.x - bl.x) / scale.x, (tr.y - bl.y) / scale.y};
    host::Vector2 ds = size - rectTransform->Size();
    // Compares squared lengths, so differences under 0.00001 units are ignored and the layout is
    // not touched for rounding noise.
    if (ds.x * ds.x + ds.y * ds.y >= 1e-10f) {
        rectTransform->SetSizeWithCurrentAnchors(0, size.x);
        rectTransform->SetSizeWithCurrentAnchors(1, size.y);
    }
    host::SceneObject& o = rectTransform->GetObject();
    host::Vector3 p = o.Position();
    // Only x and y follow the camera; the canvas keeps its own depth.
    host::Vector3 want{(bl.x + tr.x) / 2, (bl.y + tr.y) / 2, p.z};
    host::Vector3 dp = want - p;
    if (dp.x * dp.x + dp.y * dp.y + dp.z * dp.z >= 1e-10f)
        o.SetPosition(want);
}
