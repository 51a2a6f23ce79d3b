/*
 * Start checks the setup, throwing when a reference, the world-space mode or the surrounding page
 * viewport is missing, and then sizes the canvas once. Update measures again on later frames, so a
 * changed screen shape or viewport reaches the canvas too. CanvasSize does the measuring; Apply
 * writes the result and remembers it in lastRectSize, which Update compares against.
 */
#include "engine/cameras/WorldspaceScaler.hpp"

#include <stdexcept>

#include "device/Device.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageUtility.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Camera.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(WorldspaceScaler, "Wendle.Engine.WorldspaceScaler");

void WorldspaceScaler::Fields(host::FieldVisitor& v) {
    v.Field("referenceResolusion", referenceResolusion);
    v.Field("canvas", canvas);
    v.Field("cam", cam);
}

void WorldspaceScaler::Start() {
    if (!canvas)
        throw std::runtime_error("You need to set the targeted canvas");
    if (!cam)
        throw std::runtime_error("You need to referene this pages camera");
    if (canvas->renderMode != host::RenderMode::WorldSpace)
        throw std::runtime_error(canvas->GetObject().Name() + " is not in world space.");
    Page* page = PageUtility::GetContainingPage(&GetObject());
    PageCameraViewport* viewport = page ? page->GetComponentInChildren<PageCameraViewport>(true) : nullptr;
    if (!viewport)
        throw std::runtime_error("'" + GetObject().Name() + "' needs a page with a page camera viewport around it");
    pageCameraViewport = viewport;
    Apply(CanvasSize());
}

host::Vector2 WorldspaceScaler::CanvasSize() const {
    float w = static_cast<float>(host::Device::ScreenWidth()), h = static_cast<float>(host::Device::ScreenHeight());
    // The viewport rectangle depends on the aspect ratio; a screen height of 0 passes 0 instead of
    // dividing by it. A rectangle of 10 by 7.5 world units at a reference of 100 gives a canvas of
    // 1000 by 750.
    host::Rect r = pageCameraViewport->CalculateViewportRect(h > 0 ? w / h : 0);
    return {r.width * referenceResolusion, r.height * referenceResolusion};
}

void WorldspaceScaler::Apply(host::Vector2 size) {
    // A NaN in lastRectSize would make Update's comparison false from then on and freeze the
    // canvas size, so a non-finite size is dropped before it is remembered.
    if (!host::vec::Finite(size))
        return;
    lastRectSize = size;
    if (auto* rect = canvas->GetRectTransform()) {
        rect->SetSizeWithCurrentAnchors(0, size.x);
        rect->SetSizeWithCurrentAnchors(1, size.y);
    }
}

void WorldspaceScaler::Update() {
    if (!pageCameraViewport || !canvas || !cam)
        return;
    host::Vector2 size = CanvasSize();
    host::Vector2 d = size - lastRectSize;
    // Squared length: differences shorter than 0.00001 canvas units do not touch the layout.
    if (d.x * d.x + d.y * d.y >= 1e-10f)
        Apply(size);
    host::Vector3 p = canvas->GetObject().Position();
    host::Vector3 c = cam->GetObject().Position();
    canvas->GetObject().SetPosition({c.x, c.y, p.z});
}

} // namespace Wendle::Engine
