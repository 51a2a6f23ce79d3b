/*
 * Moves a panel's edges outward by the margins between the screen and its safe area. Awake records
 * the panel's offsets and runs the first Refresh; LateUpdate repeats it, and LastSafeArea ends the
 * call early while nothing changed. Margins come in pixels and are divided by the canvas scale
 * before they are added to the recorded offsets.
 */
#include "app/ui/fitting/SafeAreaFiller.hpp"

#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneManager.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(SafeAreaFiller, "SafeAreaFiller");

void SafeAreaFiller::Fields(host::FieldVisitor& v) {
    v.Field("FillTop", FillTop);
    v.Field("FillRight", FillRight);
    v.Field("FillButtom", FillButtom);
    v.Field("FillLeft", FillLeft);
}

void SafeAreaFiller::Awake() {
    auto* rect = GetObject().GetComponent<host::RectTransform>();
    if (!rect) {
        host::Log::Error("Cannot apply safe area - no RectTransform found on " + GetObject().Name());
        // Panel is still empty on this path, so a later Refresh returns at its first check.
        host::Destroy(&GetObject());
        return;
    }
    Panel = host::Ref<host::RectTransform>(rect);
    originalOffsetMin = rect->OffsetMin();
    originalOffsetMax = rect->OffsetMax();
    Refresh();
}

// The scale factor of the first canvas in the loaded scenes, found once; 1 without one.
float SafeAreaFiller::CanvasScale() {
    // The flag is set before the search, so a search that finds no canvas is not repeated either.
    if (!canvasLooked_) {
        canvasLooked_ = true;
        for (host::Scene* scene : host::SceneManager::LoadedScenes()) {
            for (host::SceneObject* root : scene->RootObjects())
                if (auto* c = root->GetComponentInChildren<host::Canvas>(true)) {
                    canvas = host::Ref<host::Canvas>(c);
                    break;
                }
            // The break above leaves only the loop over one scene's roots; this one ends the
            // search over the scenes.
            if (canvas)
                break;
        }
    }
    const host::Canvas* c = canvas.Get();
    const float k = c ? c->ScaleFactor() : 1.0f;
    // The result is used as a divisor, so zero, negative and non-finite factors are replaced by 1.
    return std::isfinite(k) && k > 0 ? k : 1.0f;
}

void SafeAreaFiller::Refresh() {
    auto* panel = Panel.Get();
    if (!panel)
        return;
    const host::PixelRect s = host::Device::SafeArea();
    if (s == LastSafeArea)
        return;
    LastSafeArea = s;
    const float k = CanvasScale();
    const float w = static_cast<float>(host::Device::ScreenWidth());
    const float h = static_cast<float>(host::Device::ScreenHeight());
    // Starting from the recorded offsets keeps repeated calls from adding up. With a screen height
    // of 2000, a safe area at y 60 of height 1800 and a scale of 2, the top grows by (2000 - 1800
    // - 60) / 2 = 70 and the bottom by 60 / 2 = 30.
    host::Vector2 min = originalOffsetMin, max = originalOffsetMax;
    if (FillTop)
        max.y += (h - s.height - s.y) / k;
    if (FillRight)
        max.x += (w - s.width - s.x) / k;
    if (FillButtom)
        min.y -= s.y / k;
    if (FillLeft)
        min.x -= s.x / k;
    panel->SetOffsetMin(min);
    panel->SetOffsetMax(max);
    ++applied_;
}

} // namespace Orlind::App::UI
