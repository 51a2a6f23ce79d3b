#pragma once

namespace host {

class RectTransform;

// Layout rebuilds. A mark names a rect whose layout is out of date; the rebuild starts at the topmost
// layout group above it (or at the rect itself when it has a layout controller, else nothing is marked)
// and runs once, in the layout phase of the frame, however many marks it got. A rebuild walks the active
// rects of that subtree: the horizontal input (children first), the horizontal layout (parents first,
// self controllers before groups on one object), then the same for the vertical axis. Marks made by the
// rebuild inside the subtree it is rebuilding are dropped; marks elsewhere wait for the next frame.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(const RectTransform& rect);
    // Rebuilds the subtree of this rect now.
    static void ForceRebuildLayoutImmediate(const RectTransform& rect);
    // Runs the marked rebuilds now; the frame's layout phase calls it.
    static void RunPendingRebuilds();
};

} // namespace host
