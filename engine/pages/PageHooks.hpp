#pragma once
#include <functional>

namespace Wendle::Engine {

class Page;

// Calls from page changes into pieces that live outside the page system. A hook that is not set does
// nothing, as in a book without that piece.
struct PageHooks {
    // Before every page change: returns every page camera to the whole page (the pinch zoom's reset,
    // which also gives swiping back). Set by the pinch zoom.
    static inline std::function<void()> resetZoom;
    // When a page is left: stops every timeline player under the page and shows its first frame again.
    static void RewindDirectorsUnder(Page& page);
    static inline std::function<void(Page&)> rewindTimelines = RewindDirectorsUnder;

    static void ResetZoom() {
        if (resetZoom)
            resetZoom();
    }
    static void RewindTimelines(Page& page) {
        if (rewindTimelines)
            rewindTimelines(page);
    }
};

} // namespace Wendle::Engine
