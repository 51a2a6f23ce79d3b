#include <gtest/gtest.h>

#include "engine/legacy/PageManager.hpp"
#include "engine/legacy/SceneUtility.hpp"
#include "engine/nodes/bookflow/GoToNextPageAction.hpp"
#include "engine/nodes/bookflow/GoToPreviousPageAction.hpp"
#include "engine/nodes/bookflow/GoToSceneAction.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"

namespace LegacyTests {
namespace {

using namespace Wendle::Engine;
using Strings = std::vector<std::string>;

// The authoring helpers over pages built in code: three pages whose nodes link to each other.
TEST(SceneUtilityOnPages, UpdateSceneMapListsThePagesByIndexWithWhatTheirNodesReach) {
    host::Runtime runtime;
    host::World& world = host::World::Current();
    auto& manager = world.CreateObject("Book").AddComponent<PageManager>();
    Scene& third = SceneUtility::CreateScene("Part/Three");
    Scene& first = SceneUtility::CreateScene("One");
    Scene& second = SceneUtility::CreateScene("Two");
    first.index = 0;
    first.isFirstScene = true;
    second.index = 1;
    third.index = 2;
    auto node = [&](Scene& page, const char* name, bool active = true) -> host::SceneObject& {
        host::SceneObject& o = world.CreateObject(name, nullptr, page.Content());
        o.SetActive(active);
        return o;
    };
    // One: the next page, twice, and a go-to of the third by its name with a "/".
    node(first, "Next").AddComponent<GoToNextPageAction>();
    node(first, "Again").AddComponent<GoToNextPageAction>();
    node(first, "Jump", false).AddComponent<GoToSceneAction>().sceneName = "Part/Three";
    // Two: back and on; an unnamed go-to adds nothing.
    node(second, "Back").AddComponent<GoToPreviousPageAction>();
    node(second, "Blank").AddComponent<GoToSceneAction>();
    node(second, "On").AddComponent<GoToNextPageAction>();
    // Three: on past the last page reaches nothing.
    node(third, "On").AddComponent<GoToNextPageAction>();

    manager.UpdateSceneMap();
    ASSERT_EQ(manager.PageCount(), 3);
    const Strings names = {manager.GetPageName(0), manager.GetPageName(1), manager.GetPageName(2)};
    EXPECT_EQ(names, (Strings{"One", "Two", "Part-Three"}));
    EXPECT_TRUE(manager.pages[0].isFirst);
    EXPECT_EQ(manager.pages[0].reachablePages, (Strings{"Two", "Part-Three"}));
    EXPECT_EQ(manager.pages[1].reachablePages, (Strings{"One", "Part-Three"}));
    EXPECT_TRUE(manager.pages[2].reachablePages.empty());
    EXPECT_EQ(manager.pages[2].page.Get(), &third);

    // Which page an object is on, and which page shows its content.
    host::SceneObject& jump = *first.Content()->Children().back();
    EXPECT_EQ(SceneUtility::GetContainingPage(jump), &first);
    EXPECT_TRUE(SceneUtility::AreObjectsOnSamePage(jump, *first.Content()));
    EXPECT_FALSE(SceneUtility::AreObjectsOnSamePage(jump, *second.Content()));
    EXPECT_EQ(SceneUtility::GetContainingPage(manager.GetObject()), nullptr);
    second.DisableContent();
    third.DisableContent();
    first.DisableContent();
    EXPECT_EQ(SceneUtility::GetOpenScene(), nullptr);
    second.EnableContent();
    EXPECT_EQ(SceneUtility::GetOpenScene(), &second);
}

} // namespace
} // namespace LegacyTests
