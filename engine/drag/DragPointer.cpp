/*
 * Converts screen positions to world points for dragging, and keeps a short-lived list of the
 * objects let go. The list belongs to the current runtime: Record appends the object with its
 * frame number, ReleasedThisFrame looks for both, and an end-of-frame hook drops older entries.
 */
#include "engine/drag/DragPointer.hpp"

#include <vector>

#include "engine/cameras/CameraUtility.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/pages/Page.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

namespace {
struct Releases {
    struct Entry {
        host::Ref<host::SceneObject> object;
        int64_t frame;
    };
    std::vector<Entry> entries;
    host::EventToken hook;
    // The hook's lambda holds its own pointer to the state, so the list lives as long as the hook
    // stays registered.
    static void Install(host::Runtime& runtime, const std::shared_ptr<Releases>& state) {
        // Releases of earlier frames no longer count.
        state->hook = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {
            std::erase_if(state->entries, [](const Entry& e) { return e.frame < host::Clock::FrameCount(); });
        });
    }
};
} // namespace

host::Camera* DragPointer::PageOrMainCamera(const host::Component& component) {
    // A page without a viewport, or a viewport without a camera, also falls through to the main
    // camera.
    if (auto* page = component.GetComponentInParent<Page>())
        if (auto* viewport = page->Viewport())
            if (auto* camera = viewport->Cam())
                return camera;
    return host::Camera::Main();
}

std::optional<host::Vector3> DragPointer::WorldPoint(const host::Camera* camera, host::Vector2 screen, float z) {
    if (!camera)
        return std::nullopt;
    host::Vector2 kept = CameraUtility::GetPositionInViewportRect(*camera, screen);
    host::Vector3 world = camera->ScreenToWorldPoint({kept.x, kept.y, 0});
    // Only x and y come from the camera; the caller's depth is kept, so a dragged picture stays in
    // its layer.
    return host::Vector3{world.x, world.y, z};
}

void DragReleases::Record(const host::SceneObject& object) {
    if (auto* r = host::RuntimeLocal<Releases>::Get())
        r->entries.push_back({const_cast<host::SceneObject*>(&object), host::Clock::FrameCount()});
}

bool DragReleases::ReleasedThisFrame(const host::SceneObject& object) {
    auto* r = host::RuntimeLocal<Releases>::Get();
    if (!r)
        return false;
    // The frame is compared as well, because an entry can still be in the list after its frame has
    // passed.
    for (auto& e : r->entries)
        if (e.object.Get() == &object && e.frame == host::Clock::FrameCount())
            return true;
    return false;
}

} // namespace Wendle::Engine
