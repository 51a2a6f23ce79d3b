#pragma once

namespace host {

class Component;

// The stages of the interface's update once a frame, after the late per-frame steps: elements registered for
// a layout rebuild hear the stage before the layout pass and the one after it, then every registered element
// hears that the layout is complete; graphics whose vertices are dirty rebuild them, then every registered
// graphic hears that the graphic update is complete.
enum class CanvasUpdate { Prelayout, Layout, PostLayout, PreRender };

class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate stage) = 0;
    virtual void LayoutComplete() = 0;
    virtual void GraphicUpdateComplete() = 0;
};

class CanvasUpdateRegistry {
public:
    // `element` must implement ICanvasElement; each registration lasts one update.
    static void RegisterCanvasElementForLayoutRebuild(Component& element);
    static void RegisterCanvasElementForGraphicRebuild(Component& element);
    static bool IsRebuildingLayout();
    // Runs the interface's update now: screen canvases, the marked layout rebuilds and the callbacks.
    static void ForceUpdateCanvases();
};

} // namespace host
