#pragma once

namespace host {

class RectTransform;

// How the interface's core reaches the layout rebuilds (ui/layout), which sit above it: a rect that appears
// or goes marks its layout, and the frame's layout phase runs the marked rebuilds. The layout rebuilder
// installs both at static initialisation; until then there is no layout to mark or run.
class LayoutRebuildHooks {
public:
    using MarkFunction = void (*)(const RectTransform& rect);
    using RunFunction = void (*)();

    // True, for the installer's static flag.
    static bool Install(MarkFunction mark, RunFunction runPending) {
        mark_ = mark;
        runPending_ = runPending;
        return true;
    }
    static void Mark(const RectTransform& rect) {
        if (mark_)
            mark_(rect);
    }
    static void RunPending() {
        if (runPending_)
            runPending_();
    }

private:
    static inline MarkFunction mark_ = nullptr;
    static inline RunFunction runPending_ = nullptr;
};

} // namespace host
