#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "runtime/Runtime.hpp"

namespace host {

class Canvas;
class RectTransform;
class GraphicRaycaster;
class EventSystem;

namespace ui {

// The interface layer's per-runtime state: canvases and hit testers that are enabled, and the layout
// roots marked for the next layout pass. Freed with the runtime (see RuntimeLocal).
struct UiState {
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<GraphicRaycaster>> raycasters;
    std::vector<Ref<EventSystem>> eventSystems;
    std::vector<Ref<RectTransform>> pending;
    // Layout roots found by marks since the last pass, by rect handle.
    std::unordered_map<uint64_t, Ref<RectTransform>> rootMemo;
    // The roots being rebuilt by the running pass; marks inside them are dropped.
    std::vector<const RectTransform*> rebuilding;
    bool inPass = false;
    // Elements that asked for the canvas-update callbacks of the next update, and whether one runs now.
    std::vector<Ref<Component>> layoutQueue, graphicQueue;
    bool updatingCanvases = false;
    EventToken layoutHook;

    static UiState* Get();
    static void Install(Runtime& runtime, const std::shared_ptr<UiState>& state);
    void LayoutPhase();
};

// Adds a target to a list once; removes it (and any destroyed entries).
template <class T> void AddOnce(std::vector<Ref<T>>& list, T& item) {
    for (auto& r : list)
        if (r.Get() == &item)
            return;
    list.push_back(Ref<T>(&item));
}
template <class T> void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

} // namespace ui
} // namespace host
