/*
 * Builds the scene the touch tests share and records what happens in it. Finger events go in at
 * world positions, and the marks and the analytics sink write to one journal, so a test can
 * compare the order of chain runs and events as a single text. SetUp prepares the page, but the
 * test adds its objects and calls Build.
 */
#include "TouchFixture.hpp"

#include "device/Device.hpp"
#include "engine/analytics/ClickInteractiveEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "input/ColliderInputDispatcher.hpp"
#include "physics2d/BoxCollider2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"

namespace TouchTests {

HOST_REGISTER_COMPONENT(Mark, "Test.Mark");

using namespace Wendle::Engine;

// Static and shared by the marks and the sink, so it outlives a test and SetUp has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Mark::Perform() {
    Journal().push_back("run " + (HasLabel() ? label : GetObject().Name()));
}

void Blocker::OnEnable() {
    InteractionBlockers::RegisterAsInteractionBlocker(this);
}
void Blocker::OnDisable() {
    InteractionBlockers::UnregisterAsInteractionBlocker(this);
}

void RecordingSink::RegisterEventInternal(const Analytics::IAnalyticsEvent& event, std::string_view eventName) {
    Journal().push_back(std::string(eventName));
    // Events of other types leave just their name in the journal. Clicks are also copied, so tests
    // can read their fields after this call has returned.
    if (auto* click = dynamic_cast<const Analytics::ClickInteractiveEvent*>(&event))
        events.push_back(std::make_shared<Analytics::ClickInteractiveEvent>(*click));
}

void TouchFixture::SetUp() {
    HostTest::SetUp();
    Journal().clear();
    sink = std::make_unique<RecordingSink>();
    host::Device::SetScreen(800, 600);
    page = std::make_unique<host::SceneBuilder>("Meadow");
    page->Add<host::ColliderInputDispatcher>(page->Object("Input"));
    auto& camera = page->Object("Camera");
    camera.SetLocalPosition({0, 0, -10});
    page->Add<host::Camera>(camera);
    blocker = &page->Add<Blocker>(page->Object("Page Turn"));
}

host::SceneObject& TouchFixture::Touchable(const std::string& name, host::Vector2 at, host::Vector2 size) {
    auto& o = page->Object(name);
    o.SetLocalPosition({at.x, at.y, 0});
    page->Add<host::BoxCollider2D>(o, {{"size", {size.x, size.y}}});
    return o;
}

void TouchFixture::Down(host::Vector2 world) {
    // The step lets the scene handle the event, so a press or a release costs one frame and a tap
    // two. Tests that count frames depend on this.
    host::Input::FingerDown(0, Screen(world));
    runtime->Step();
}
void TouchFixture::Up(host::Vector2 world) {
    host::Input::FingerUp(0, Screen(world));
    runtime->Step();
}
void TouchFixture::Tap(host::Vector2 world) {
    Down(world);
    Up(world);
}

// Empties the journal as it reads it, so each call returns what was added since the previous one.
std::string TouchFixture::Journaled() {
    auto text = hosttest::Joined(Journal());
    Journal().clear();
    return text;
}

} // namespace TouchTests
