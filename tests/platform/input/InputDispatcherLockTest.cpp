/*
 * Checks how input dispatchers are found in marked scenes and switched off and on as a group. A
 * predicate over root objects picks the scenes; here a Recorder on a root marks pages A and B,
 * while Main stays unmarked as the control. Each lock searches the loaded scenes afresh and
 * remembers which dispatchers it disabled, so the matching unlock enables those and leaves others
 * alone.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "input/InputDispatcherLock.hpp"

namespace {

using hosttest::InputDispatcherProbe;

// Scenes marked by a Recorder on a root ("page" scenes) and one without; each holds dispatchers.
class InputDispatcherLockTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A's dispatchers sit on a child and on an inactive root, so finding both takes a search
        // below the roots that does not skip inactive objects.
        AddScene("A", R"([{"id": 1, "name": "A Page", "components": [{"id": 2, "type": "Test.Recorder"}]},
            {"id": 3, "name": "A Events", "parent": 1, "components": [{"id": 4, "type": "Test.InputDispatcher"}]},
            {"id": 5, "name": "A Hidden", "active": false, "components": [{"id": 6, "type": "Test.InputDispatcher"}]}])");
        AddScene("B", R"([{"id": 1, "name": "B Page", "components": [{"id": 2, "type": "Test.Recorder"}]},
            {"id": 3, "name": "B Events", "components": [{"id": 4, "type": "Test.InputDispatcher"}]}])");
        AddScene("Main",
                 R"([{"id": 1, "name": "Main Events", "components": [{"id": 2, "type": "Test.InputDispatcher"}]}])");
    }
    static bool PageRoot(const host::SceneObject& root) { return root.GetComponent<hosttest::Recorder>() != nullptr; }
    bool On(const std::string& object) { return Comp<InputDispatcherProbe>(object).Enabled(); }
};

TEST_F(InputDispatcherLockTest, FindsTheDispatchersOfTheMarkedScenesActiveOrNot) {
    Load("Main");
    Load("A");
    auto found = host::FindInputDispatchers(PageRoot);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetObject().Name(), "A Events");
    EXPECT_EQ(found[1]->GetObject().Name(), "A Hidden");
    EXPECT_EQ(host::FindInputDispatchersInScenesWithRoot<hosttest::Recorder>(), found);
}

TEST_F(InputDispatcherLockTest, TheLockLooksAgainEachTimeAndGivesBackOnlyWhatItTook) {
    Load("Main");
    Load("A");
    host::InputDispatcherLock lock;
    lock.Lock(PageRoot);
    EXPECT_FALSE(On("A Events"));
    EXPECT_TRUE(On("Main Events"));
    lock.Unlock();
    EXPECT_TRUE(On("A Events"));

    // A scene loaded since is locked too; a dispatcher switched off by someone else stays off afterwards.
    Load("B");
    Comp<InputDispatcherProbe>("A Hidden").SetEnabled(false);
    lock.Lock(PageRoot);
    EXPECT_TRUE(lock.IsLocked());
    // The two are A Events and B Events: A Hidden was already off, so the lock does not take it
    // and the unlock leaves it off.
    EXPECT_EQ(lock.Held().size(), 2u);
    EXPECT_FALSE(On("B Events"));
    // A dispatcher destroyed while locked is dropped.
    host::Destroy(&Obj("B Events"));
    runtime->Step();
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Held().empty());
    EXPECT_TRUE(On("A Events"));
    EXPECT_FALSE(On("A Hidden"));
}

} // namespace
