#pragma once
// A page scene on an 800 x 600 screen built in code: its input dispatcher, a camera of size 5 at the origin
// (60 pixels a unit) and the touchable objects a test adds; touches go through the host's touch path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../platform/HostTestComponents.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/graph/Action.hpp"
#include "engine/session/IBlockInteraction.hpp"
#include "input/Input.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

namespace TouchTests {

// What happened, in order: nodes run and analytics events.
std::vector<std::string>& Journal();

// Writes "run NAME" (its object's name, or its label when it has one).
class Mark : public Wendle::Engine::Action {
public:
    void Perform() override;
};

// An interaction blocker that allows interaction while `allowed` (a page drag, an open title menu).
class Blocker : public host::Component, public Wendle::Engine::IBlockInteraction {
public:
    bool allowed = true;
    bool InterractionAllowed() const override { return allowed; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Writes each event's name into the journal and keeps the events.
class RecordingSink : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    RecordingSink() { InstallAsInstance(); }
    std::vector<std::shared_ptr<const Wendle::Engine::Analytics::IAnalyticsEvent>> events;

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                               std::string_view eventName) override;
};

class TouchFixture : public hosttest::HostTest {
protected:
    void SetUp() override;

    // An object at (x, y) with a box collider of this size.
    host::SceneObject& Touchable(const std::string& name, host::Vector2 at, host::Vector2 size = {2, 2});
    // Where world (x, y) is on the screen.
    static host::Vector2 Screen(host::Vector2 world) { return {400 + world.x * 60, 300 + world.y * 60}; }
    void Down(host::Vector2 world);
    void Up(host::Vector2 world);
    void Tap(host::Vector2 world);
    std::string Journaled();

    std::unique_ptr<host::SceneBuilder> page;
    std::unique_ptr<RecordingSink> sink;
    Blocker* blocker = nullptr;
};

} // namespace TouchTests
