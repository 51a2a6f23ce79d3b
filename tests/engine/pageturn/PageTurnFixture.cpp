/*
 * Writes a small book as scene text, opens it in the test runtime and steps it frame by frame
 * while noting the animation's state. Settings such as the author's swipe switch and the pinch
 * must be made before the book is written, and the book written before it is opened. Components
 * are looked up by object name at each call, so those helpers need the scene in question to be
 * loaded. Pans can be driven straight into the recogniser or made with finger input. The noted
 * states are shared: stepping adds to them, while opening, going to a page and reading them
 * empties them.
 */
#include "PageTurnFixture.hpp"

#include "device/Device.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "input/Input.hpp"
#include "prefs/Prefs.hpp"
#include "render/RenderTexture.hpp"
#include "time/Clock.hpp"
#include "json/Json.hpp"

HOSTTEST_REGISTER_COMPONENTS();

namespace PageTurnTests {

using namespace Wendle::Engine;

void PageTurnTest::SetUp() {
    // The turns run over the written pages alone, without the book's end page.
    MultipageManager::AddBookEndPageOnLoad = false;
    // Set before the base setup so that the values already hold when it runs. At 100 dpi a swipe
    // threshold of 0.15 inches is 15 pixels, and one screen width is 1024 pixels.
    host::Device::SetScreen(1024, 768);
    host::Device::SetDpi(100);
    HostTest::SetUp();
}

// With a count of 3, P0 reaches P1, P1 reaches P0 and P2, and P2 reaches P1. A single page reaches
// nothing.
void PageTurnTest::WriteBook(int count) {
    std::vector<PageSpec> pages;
    for (int i = 0; i < count; ++i) {
        PageSpec page{"P" + std::to_string(i), {}};
        if (i > 0)
            page.reachable.push_back("P" + std::to_string(i - 1));
        if (i + 1 < count)
            page.reachable.push_back("P" + std::to_string(i + 1));
        pages.push_back(page);
    }
    WriteBook(pages);
}

// Makes one scene per page and the main scene that lists them in the order given. Objects and
// components are linked by id, so every `ref` must match an id declared in the same scene text.
// The page scenes can all use the ids 1 to 8 because each is a text of its own.
void PageTurnTest::WriteBook(const std::vector<PageSpec>& pages) {
    host::Json wrappers = host::Json::array();
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageSpec& p = pages[i];
        wrappers.push_back({{"index", i}, {"isFirst", i == 0}, {"name", p.name}, {"reachablePages", p.reachable}});
        host::Json objects = host::Json::array();
        // The references to 3 and 6 point forward, to the root object and the viewport component
        // declared further down.
        objects.push_back({{"id", 1},
                           {"name", p.name + " Page"},
                           {"components",
                            {{{"id", 2},
                              {"type", "Wendle.Engine.Page"},
                              {"fields",
                               {{"contentRoot", {{"ref", 3}}},
                                {"pageCameraViewport", {{"ref", 6}}},
                                {"index", i},
                                {"blockSwiping", p.blockSwiping}}}}}}});
        objects.push_back({{"id", 3}, {"name", p.name + " Root"}, {"parent", 1}, {"components", host::Json::array()}});
        // The camera hangs beside the root, not under it, so hiding the content does not by itself
        // switch the camera off. Its size of 2.5 differs from the swipe camera's 5, so a quad
        // scaled by the wrong camera would come out at half size.
        objects.push_back({{"id", 4},
                           {"name", p.name + " Camera"},
                           {"parent", 1},
                           {"transform", {{"position", {0, 0, -10}}}},
                           {"components",
                            {{{"id", 5}, {"type", "Host.Camera"}, {"fields", {{"orthographicSize", 2.5}}}},
                             {{"id", 6}, {"type", "Wendle.Engine.PageCameraViewport"}}}}});
        // The name follows the pattern "<scene> Events", by which DispatcherOn finds it; the main
        // scene keeps to it too.
        objects.push_back(
            {{"id", 7}, {"name", p.name + " Events"}, {"components", {{{"id", 8}, {"type", "Test.InputDispatcher"}}}}});
        AddScene(p.name, objects.dump());
    }
    // The quad component takes the id after its object's, so the frames are numbered two apart,
    // and the viewport refers to the objects: 50, 52 and 54. They start inactive and are shown by
    // the view.
    auto frame = [](int id, const char* name, float x) {
        return host::Json{{"id", id},
                          {"name", name},
                          {"active", false},
                          {"parent", 30},
                          {"transform", {{"position", {x, 0, -50}}}},
                          {"components", {{{"id", id + 1}, {"type", "Host.Quad"}}}}};
    };
    host::Json main = host::Json::array();
    main.push_back(
        {{"id", 1},
         {"name", "Book"},
         {"components",
          {{{"id", 2}, {"type", "Wendle.Engine.MultipageManager"}, {"fields", {{"pageWrappers", wrappers}}}}}}});
    // Listener, animation and viewport share this one object, which is why three of the lookups
    // below use the same name. They are chained by reference: the listener to the animation, the
    // animation to the viewport, the viewport to the camera.
    main.push_back({{"id", 30},
                    {"name", "Page Turn"},
                    {"components",
                     {{{"id", 31},
                       {"type", "Wendle.Engine.PageSwipeListener"},
                       {"fields",
                        {{"swipeIsDisabled", authorDisabledSwipe},
                         {"multipageManager", {{"ref", 2}}},
                         {"pageChangeAnimation", {{"ref", 32}}}}}},
                      {{"id", 32},
                       {"type", "Wendle.Engine.PageChangeAnimation"},
                       {"fields", {{"multipageManager", {{"ref", 2}}}, {"multipageSwipeViewport", {{"ref", 33}}}}}},
                      {{"id", 33},
                       {"type", "Wendle.Engine.MultipageSwipeViewport"},
                       {"fields",
                        {{"previousPageFrame", {{"ref", 50}}},
                         {"currentPageFrame", {{"ref", 52}}},
                         {"nextPageFrame", {{"ref", 54}}},
                         {"cam", {{"ref", 41}}}}}}}}});
    main.push_back({{"id", 40},
                    {"name", "Swipe Camera"},
                    {"parent", 30},
                    {"transform", {{"position", {0, 0, -110}}}},
                    {"components", {{{"id", 41}, {"type", "Host.Camera"}, {"fields", {{"orthographicSize", 5}}}}}}});
    main.push_back(frame(50, "Previous Frame", -13.333f));
    main.push_back(frame(52, "Current Frame", 0));
    main.push_back(frame(54, "Next Frame", 13.333f));
    if (withPinch)
        main.push_back({{"id", 70},
                        {"name", "Pinch"},
                        {"components",
                         {{{"id", 71},
                           {"type", "Wendle.Engine.PinchListener"},
                           {"fields", {{"pageSwipeListener", {{"ref", 31}}}}}}}}});
    main.push_back(
        {{"id", 60}, {"name", "Main Events"}, {"components", {{{"id", 61}, {"type", "Test.InputDispatcher"}}}}});
    AddScene("Main", main.dump());
}

void PageTurnTest::Open() {
    Load("Main", host::LoadSceneMode::Single);
    RunUntilIdle();
    // A failed assertion returns from this method only; the calling test goes on. On success the
    // states of the opening are dropped, so a test's first record starts from rest.
    ASSERT_EQ(CurrentState(), State::Idle);
    noted_.clear();
}

MultipageManager& PageTurnTest::Book() {
    return Comp<MultipageManager>("Book");
}
PageChangeAnimation& PageTurnTest::Animation() {
    return Comp<PageChangeAnimation>("Page Turn");
}
PageSwipeListener& PageTurnTest::Listener() {
    return Comp<PageSwipeListener>("Page Turn");
}
MultipageSwipeViewport& PageTurnTest::View() {
    return Comp<MultipageSwipeViewport>("Page Turn");
}

// Gives an empty string when no page is current, so a comparison fails instead of reading through
// null.
std::string PageTurnTest::Current() {
    auto* page = Book().CurrentPage();
    return page ? page->name : std::string();
}

// The state is read after the step. One that is entered and left within a step, or set by a direct
// call and gone by the next frame, is not noted.
void PageTurnTest::Frame() {
    runtime->Step();
    noted_.push_back(CurrentState());
}

// Steps before looking, so at least one frame runs even from Idle, and the final Idle is noted.
// When the frames run out it returns without a failure, so a caller that depends on Idle has to
// check it.
void PageTurnTest::RunUntilIdle(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (CurrentState() == State::Idle)
            return;
    }
}

// Only neighbouring repeats are merged: Idle, Idle, Dragging, Idle gives "Idle Dragging Idle".
std::string PageTurnTest::States() {
    std::string out;
    for (size_t i = 0; i < noted_.size(); ++i)
        if (i == 0 || noted_[i] != noted_[i - 1])
            out += (out.empty() ? "" : " ") + host::EnumToString(noted_[i]);
    noted_.clear();
    return out;
}

// Waits for the reachable pages, not for Idle, and gives up after 100 frames. The one further
// frame runs even if the pages were ready at once, and none of these frames appear in the next
// record.
void PageTurnTest::GoTo(const std::string& name) {
    Book().GoToPage(name);
    for (int i = 0; i < 100 && !Book().AreReachablePagesReady(); ++i)
        Frame();
    Frame();
    noted_.clear();
}

// The values are set before Drive because the listener responds during that call: tests check the
// state with no frame in between. The recogniser is null when the author has disabled swiping, so
// the pan methods need it enabled.
void PageTurnTest::PanBegins() {
    auto& pan = *Listener().panGesture;
    pan.distanceX = 0;
    pan.Drive(host::GestureState::Began);
}

void PageTurnTest::PanMovesTo(float distanceX) {
    auto& pan = *Listener().panGesture;
    pan.distanceX = distanceX;
    pan.Drive(host::GestureState::Executing);
}

// Distance and velocity share a sign, negative toward the next page, in pixels and pixels per
// second.
void PageTurnTest::PanEnds(float distanceX, float velocityX) {
    auto& pan = *Listener().panGesture;
    pan.distanceX = distanceX;
    pan.velocityX = velocityX;
    pan.Drive(host::GestureState::Ended);
}

PageCameraViewport& PageTurnTest::PageCamera(const std::string& page) {
    return Comp<PageCameraViewport>(page + " Camera");
}

void PageTurnTest::DragFinger(float x1, float x2, int frames, bool lift) {
    host::Input::FingerDown(0, {x1, 384});
    Frame();
    for (int i = 1; i <= frames; ++i) {
        // Equal steps, one per frame: 800 to 300 over 6 frames moves about 83 pixels each time and
        // ends on x2. The division is done in float, since whole numbers would give 0 until the
        // last step.
        host::Input::FingerMove(0, {x1 + (x2 - x1) * static_cast<float>(i) / static_cast<float>(frames), 384});
        Frame();
    }
    if (lift) {
        host::Input::FingerUp(0, {x2, 384});
        Frame();
    }
}

} // namespace PageTurnTests
