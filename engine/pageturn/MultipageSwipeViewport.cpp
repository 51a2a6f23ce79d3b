/*
 * Lays out the page textures side by side and moves a camera across them, so that a swipe offset
 * becomes a camera position. Awake gives the quads their material, BeginMultipageView sizes and
 * places them and lets the camera draw, and EndMultipageView puts all of this away.
 * UpdateCameraPosition takes its travel distance from where the neighbour quads stand, so a view
 * has to be begun first. A missing frame, quad or camera is reported in Awake and skipped
 * afterwards.
 */
#include "engine/pageturn/MultipageSwipeViewport.hpp"

#include <cmath>

#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/pages/Page.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Layers.hpp"
#include "render/Material.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(MultipageSwipeViewport, "Wendle.Engine.MultipageSwipeViewport");

void MultipageSwipeViewport::Fields(host::FieldVisitor& v) {
    v.Field("previousPageFrame", previousPageFrame);
    v.Field("currentPageFrame", currentPageFrame);
    v.Field("nextPageFrame", nextPageFrame);
    v.Field("cam", cam);
}

// The enum values index this array, the names in Awake and renderers_, so all of them must keep
// the same order.
host::SceneObject* MultipageSwipeViewport::FrameObject(Frame frame) const {
    const host::Ref<host::SceneObject>* frames[] = {&previousPageFrame, &currentPageFrame, &nextPageFrame};
    return frames[frame]->Get();
}

void MultipageSwipeViewport::Awake() {
    const char* names[] = {"previousPageFrame", "currentPageFrame", "nextPageFrame"};
    for (Frame f : {Previous, Current, Next}) {
        host::SceneObject* frame = FrameObject(f);
        host::Quad* quad = frame ? frame->GetComponent<host::Quad>() : nullptr;
        if (!quad) {
            host::Log::Error(DebugName() + ": '" + names[f] + "' needs an object with a quad; that page is not shown.");
            // The renderers_ entry stays empty, which makes the later texture and fade steps pass
            // over this frame.
            continue;
        }
        quad->material = host::Material::ForShader(QuadShader);
        renderers_[f] = quad;
    }
    if (!cam)
        host::Log::Error(DebugName() + ": 'cam' needs the swipe camera; the page turn is not shown.");
}

void MultipageSwipeViewport::Start() {
    // With an empty mask the camera draws nothing until a view begins.
    if (host::Camera* c = cam.Get())
        c->cullingMask = 0;
}

float MultipageSwipeViewport::ViewWidth() const {
    host::Camera* c = cam.Get();
    // A size of 5 at an aspect of 1.6 gives 2 × 5 × 1.6 = 16 units.
    return c ? 2 * c->orthographicSize * c->Aspect() : 0;
}

float MultipageSwipeViewport::ResistedOffset(float x) {
    // The curve passes through 0, is symmetric and stays between -1 and 1. A drag of one page
    // gives 2 / (1 / 1.2 + 1) - 1, about 0.09, and a drag of -1 gives about -0.09.
    return 2 / (std::pow(PastEndsDragCompliance, -x) + 1) - 1;
}

void MultipageSwipeViewport::SetUpQuadFromPage(Frame frame, Page& page) {
    PageCameraViewport* viewport = PageCameraViewport::Of(page);
    host::Camera* c = cam.Get();
    host::SceneObject* object = FrameObject(frame);
    if (!viewport || !c || !object)
        return;
    viewport->EnableMultipageMode();
    host::Vector2 screen = PageCameraViewport::ScreenSize();
    // The negated tests refuse a NaN as well as zero, ahead of the divisions below.
    if (!(screen.x > 0) || !(screen.y > 0))
        return;
    host::Vector2 pix =
        viewport->CalculateViewportPixelSize(screen.x, screen.y, viewport->CalculateViewportRect(screen.x / screen.y));
    float size = c->orthographicSize;
    // Pixels become world units, the full screen being as wide as the camera's view. With size 5
    // and aspect 1.6, a page 800 pixels wide on a 1600 pixel screen gets 800 × 2 × 5 × 1.6 / 1600
    // = 8 units, half the view.
    object->SetLocalScale({pix.x * 2 * size * c->Aspect() / screen.x, pix.y * 2 * size / screen.y, 0});
    if (host::Quad* quad = renderers_[frame].Get(); quad && quad->material)
        quad->material->mainTexture = viewport->GetTargetTexture();
}

void MultipageSwipeViewport::ShowPage(Frame frame, Page* page, float x) {
    host::SceneObject* object = FrameObject(frame);
    if (!object)
        return;
    if (page) {
        object->SetActive(true);
        SetUpQuadFromPage(frame, *page);
    } else if (frame != Current) {
        object->SetActive(false);
    }
    // A hidden quad is placed too, because UpdateCameraPosition measures its travel from it.
    object->SetLocalPosition({x, 0, framesPositionZ});
}

void MultipageSwipeViewport::BeginMultipageView(Page* previousPage, Page* currentPage, Page* nextPage) {
    if (host::Camera* c = cam.Get())
        c->cullingMask = host::Layers::Everything & ~host::Layers::GetMask({"Image Effects"});
    float width = ViewWidth();
    if (currentPage)
        ShowPage(Current, currentPage, 0);
    // A neighbour stands exactly one view width away, so an offset of one page brings it fully
    // into view.
    ShowPage(Previous, previousPage, previousPage ? -width : -DefaultFrameOffset);
    ShowPage(Next, nextPage, nextPage ? width : DefaultFrameOffset);
}

void MultipageSwipeViewport::EndMultipageView(Page* previousPage, Page* currentPage, Page* nextPage) {
    if (host::Camera* c = cam.Get()) {
        c->cullingMask = 0;
        c->GetObject().SetLocalPosition({0, 0, camPositionZ});
    }
    // A fade leaves the current quad at alpha 0; without this reset the next view would start with
    // it.
    UpdateCurrentQuadTransparency(0);
    // The pages are not remembered here, so the caller must pass the ones it began with, or they
    // stay in multipage mode.
    for (Page* page : {previousPage, currentPage, nextPage})
        if (PageCameraViewport* viewport = page ? PageCameraViewport::Of(*page) : nullptr)
            viewport->DisableMultipageMode();
    for (Frame f : {Previous, Current, Next})
        if (host::SceneObject* object = FrameObject(f))
            object->SetActive(false);
}

void MultipageSwipeViewport::StackQuads() {
    if (host::SceneObject* next = FrameObject(Next))
        next->SetLocalPosition({0, 0, framesPositionZ + 1});
}

void MultipageSwipeViewport::UpdateCameraPosition(float swipeOffsetX, bool resistDrag,
                                                  host::Vector2 globalViewportOffset) {
    host::Camera* c = cam.Get();
    if (!c)
        return;
    float x = resistDrag ? ResistedOffset(swipeOffsetX) : swipeOffsetX;
    host::SceneObject* toward = FrameObject(x < 0 ? Next : Previous);
    float d = toward ? toward->Position().x : (x < 0 ? DefaultFrameOffset : -DefaultFrameOffset);
    // The flip makes x × d point at the chosen quad. With quads 16 units away, x = -0.5 gives d =
    // -16 and moves the camera to 8, toward the next page; x = 0.5 also has d = -16 and moves it
    // to -8, toward the previous one.
    if (x < 0)
        d = -d;
    float size = c->orthographicSize;
    // The camera moves against the push, so the pages appear to move with it: a y offset of 0.5 at
    // size 5 puts the camera at -5, and the pages show half a view higher.
    c->GetObject().SetLocalPosition(
        {x * d - globalViewportOffset.x * size * c->Aspect() * 2, globalViewportOffset.y * size * -2, camPositionZ});
}

void MultipageSwipeViewport::UpdateCurrentQuadTransparency(float transparency) {
    if (host::Quad* quad = renderers_[Current].Get(); quad && quad->material)
        quad->material->color = {1, 1, 1, 1 - transparency};
}

} // namespace Wendle::Engine
