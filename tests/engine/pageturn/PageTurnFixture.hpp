#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../../platform/HostTestComponents.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pageturn/MultipageSwipeViewport.hpp"
#include "engine/pageturn/PageChangeAnimation.hpp"
#include "engine/pageturn/PageSwipeListener.hpp"

namespace Wendle::Engine {
inline void PrintTo(PageChangeAnimation::State state, std::ostream* out) {
    *out << host::EnumToString(state);
}
} // namespace Wendle::Engine

namespace PageTurnTests {

using State = Wendle::Engine::PageChangeAnimation::State;

// One page: its name, the pages it reaches and whether it blocks swiping.
struct PageSpec {
    std::string name;
    std::vector<std::string> reachable;
    bool blockSwiping = false;
};

// A book main scene "Main" with the page list, the swipe listener, the page-change animation and the swipe
// viewport (camera and three quads), and one scene per page with a page camera and an input dispatcher, all
// from scene text; a 1024 × 768 screen at 100 dpi and a virtual clock of 1/60 s.
class PageTurnTest : public hosttest::HostTest {
public:
    void SetUp() override;

    // Pages "P0" to "P<count - 1>", each reaching its neighbours.
    void WriteBook(int count);
    void WriteBook(const std::vector<PageSpec>& pages);
    // Loads "Main" and steps until the first page is entered and the animation is Idle.
    void Open();

    Wendle::Engine::MultipageManager& Book();
    Wendle::Engine::PageChangeAnimation& Animation();
    Wendle::Engine::PageSwipeListener& Listener();
    Wendle::Engine::MultipageSwipeViewport& View();
    std::string Current();
    State CurrentState() { return Animation().CurrentState(); }

    // Steps one frame and notes its state.
    void Frame();
    // Steps until the animation is Idle (at most `frames` frames).
    void RunUntilIdle(int frames = 300);
    // The states noted since the last call, each run of equal states once: "Dragging AnimatingToNext ...".
    std::string States();

    // One finger from x1 to x2 (pixels, at mid-height) over `frames` frames, then lifted (unless `lift` is false).
    void DragFinger(float x1, float x2, int frames, bool lift = true);

    // Goes to the page at once (no animation) and steps until the pages it reaches are loaded.
    void GoTo(const std::string& name);
    // The swipe recogniser driven directly: a pan that begins, moves `distanceX` pixels and ends with a velocity.
    void PanBegins();
    void PanMovesTo(float distanceX);
    void PanEnds(float distanceX, float velocityX);

    host::Camera& SwipeCamera() { return *View().cam; }
    host::Quad& Quad(const std::string& frame) { return Comp<host::Quad>(frame); }
    // The page's camera viewport, of a loaded page.
    Wendle::Engine::PageCameraViewport& PageCamera(const std::string& page);
    bool DispatcherOn(const std::string& scene) {
        return Comp<hosttest::InputDispatcherProbe>(scene + " Events").Enabled();
    }

    // The swipe listener's swipeIsDisabled, as the author sets it.
    bool authorDisabledSwipe = false;
    // The book main scene also holds the pinch zoom, linked to the swipe listener.
    bool withPinch = false;
    std::vector<State> noted_;
};

} // namespace PageTurnTests
