/*
 * Checks object pools at two levels. The generic pool runs on plain ints from a counting factory,
 * so the number handed out tells which slot was chosen. PoolManager then runs in a live runtime: a
 * template becomes a pool of inactive clones under the manager, a get places and activates one,
 * and a return switches it off and takes it back as a child. The manager is found or made on
 * demand and then remembered, so the last test destroys or resets it between cases. Destroyed
 * clones are checked after a step of the runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/pooling/ObjectPool.hpp"
#include "app/ui/pooling/PoolManager.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using Orlind::App::Pooling::ObjectPool;
using Orlind::App::Pooling::TemplateResources;

namespace {

// A pool of numbered items: the factory hands out 0, 1, 2, ... in creation order.
struct NumberedPool {
    // The counter must stay above the pool. Members are initialised in this order, and the pool's
    // constructor already calls the factory, which reads and raises the counter.
    int made = 0;
    ObjectPool<int> pool;
    // The factory holds `this`, so a copy of this struct would go on counting in the one it was
    // copied from.
    explicit NumberedPool(int size) : pool([this] { return made++; }, size) {}
    std::vector<int> Get(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(pool.GetItem());
        return out;
    }
};

TEST(ObjectPool, GetsSearchCyclicallyAndGrowOnlyWhenEverythingIsHandedOut) {
    NumberedPool three(3);
    EXPECT_EQ(three.made, 3);
    // The search starts one past the last position, which is 0 at first. It therefore tries 1,
    // then 2, and wraps round to 0.
    EXPECT_EQ(three.Get(3), (std::vector{1, 2, 0}));
    EXPECT_EQ(three.Get(1), std::vector{3}); // all in use: a fourth is made
    EXPECT_EQ(three.pool.Count(), 4);
    // With one of four returned, the next get must go round to that free slot before it may grow;
    // `made` staying at 4 proves it.
    three.pool.ReturnItem(1);
    EXPECT_EQ(three.pool.CountUsedItems(), 3);
    EXPECT_EQ(three.Get(1), std::vector{1}); // reused, not a fifth
    EXPECT_EQ(three.made, 4);
    EXPECT_EQ(three.pool.CountUsedItems(), 4);

    // With a single item the search wraps straight back to it, and the second get grows the pool.
    // A pool of size 0 has nothing to search, so its first get already makes an item.
    NumberedPool one(1);
    EXPECT_EQ(one.Get(2), (std::vector{0, 1}));
    NumberedPool none(0);
    EXPECT_EQ(none.Get(2), (std::vector{0, 1}));
    EXPECT_EQ(none.pool.Count(), 2);
}

TEST(ObjectPool, ReturningAnItemThatIsNotHandedOutIsWarnedAndChangesNothing) {
    NumberedPool pool(2);
    // The first get hands out item 1, not 0, which is why the second warning below names 1.
    int item = pool.pool.GetItem();
    host::LogCapture log;
    pool.pool.ReturnItem(42);
    pool.pool.ReturnItem(item);
    pool.pool.ReturnItem(item); // a second time
    // Three returns give two warnings: 42 was never in the pool, and item 1 is accepted once and
    // refused when it comes back again.
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "This pool does not contain item: 42"));
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "This pool does not contain item: 1"));
    EXPECT_EQ(pool.pool.CountUsedItems(), 0);
    EXPECT_EQ(pool.pool.Count(), 2);
}

class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateResources::SetFolder(std::string(ORLIND_SOURCE_DIR) + "/tests/fixtures/templates");
        host::SceneBuilder builder("Main");
        builder.Build();
    }
    // This lists what hangs under the manager now. A handed-out clone that was moved to another
    // parent is missing here, though it still counts as used.
    static std::vector<host::SceneObject*> Pooled(PoolManager& manager) { return manager.GetObject().Children(); }

    // The runtime is a member, so it exists before SetUp() builds the main scene and lives until
    // the test is over.
    host::Runtime rt;
};

TEST_F(Pools, PooledClonesAreInactiveChildrenOfTheManagerNamedLikeTheirTemplate) {
    PoolManager& manager = PoolManager::Instance();
    manager.CreatePool("CoverViewPhone", 2);
    ASSERT_EQ(Pooled(manager).size(), 2u);
    for (auto* clone : Pooled(manager)) {
        EXPECT_EQ(clone->Name(), "CoverViewPhone");
        EXPECT_FALSE(clone->ActiveSelf());
        EXPECT_NE(clone->Find("Picture"), nullptr);
        EXPECT_EQ(clone->Position(), (host::Vector3{5, 0, 0})); // the template's pose, kept when parented
    }
    EXPECT_FALSE(host::Device::lowMemory.HasSubscribers()); // the clones' watchers are not running

    host::SceneObject& row = host::World::Current().CreateObject("Row");
    auto cover = manager.GetObjectFromPool("CoverViewPhone", {1, 2, 3}, host::Quaternion::Euler(0, 0, 90));
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->ActiveInHierarchy());
    EXPECT_EQ(cover->Parent(), &manager.GetObject());
    EXPECT_EQ(cover->Position(), (host::Vector3{1, 2, 3}));
    // One active clone means one low-memory watcher. The count goes from 0 to 1 and back to 0 on
    // return, so idle clones do not react to the device's event.
    EXPECT_EQ(host::Device::lowMemory.Count(), 1u);
    // Moving the clone under another parent does not release it. Only ReturnObjectToPool() does,
    // and that also brings it back under the manager.
    cover->SetParent(&row, true);
    EXPECT_EQ(manager.FindPool("CoverViewPhone")->CountUsedItems(), 1);

    manager.ReturnObjectToPool(cover);
    EXPECT_EQ(cover->Parent(), &manager.GetObject());
    EXPECT_FALSE(cover->ActiveSelf());
    // A return does not reset the pose. The clone keeps {1, 2, 3} until the next get places it.
    EXPECT_EQ(cover->Position(), (host::Vector3{1, 2, 3}));
    EXPECT_FALSE(host::Device::lowMemory.HasSubscribers());
    EXPECT_EQ(manager.FindPool("CoverViewPhone")->CountUsedItems(), 0);
}

TEST_F(Pools, AnEmptyPoolGrowsOnDemandAndASecondPoolOfTheSameNameIsRefused) {
    PoolManager& manager = PoolManager::Instance();
    host::LogCapture log;
    // The first get creates the pool with one clone and uses it up, so the second has to grow it.
    // Without a given position the clone goes to the origin, not to the template's {5, 0, 0}.
    auto a = manager.GetObjectFromPool("CoverViewPhone"); // no pool yet: one of one clone
    auto b = manager.GetObjectFromPool("CoverViewPhone");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Position(), (host::Vector3{0, 0, 0}));
    manager.CreatePool("CoverViewPhone", 5);
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Warning, "[PoolManager] Pool for prefab \"CoverViewPhone\" already exist!"));
    // Still 2: the refused request for 5 clones neither replaces the pool nor adds to it.
    EXPECT_EQ(manager.FindPool("CoverViewPhone")->Count(), 2);

    host::SceneObject& column = host::World::Current().CreateObject("Column");
    // An object in the scene can serve as the template too. Its pool is filed under the object's
    // name, so the get by "Column" at the end needs no template file.
    manager.CreatePool(column, 3);
    log.Clear();
    manager.PrintStatus();
    std::vector<std::string> lines;
    for (auto& e : log.Entries())
        lines.push_back(e.text);
    // Column was pooled second but is listed first, so the report does not follow the order of
    // creation.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[PoolManager] Object Pool for Prefab: Column - In Use: 0 - Total 3",
                         "[PoolManager] Object Pool for Prefab: CoverViewPhone - In Use: 2 - Total 2",
                     }));
    EXPECT_EQ(manager.GetObjectFromPool("Column")->Name(), "Column");
}

TEST_F(Pools, AMissingTemplateGivesNoPoolAndNoObject) {
    PoolManager& manager = PoolManager::Instance();
    // The name with "../" leads back to a template that does exist and is still refused, so a path
    // cannot stand in for a plain name.
    for (const char* name : {"Nope", "Empty", "Truncated", "../templates/CoverViewPhone", ""}) {
        host::LogCapture log;
        manager.CreatePool(name, 3);
        // The get would normally create a missing pool. Here it must fail a second time and leave
        // nothing behind under that name.
        EXPECT_EQ(manager.GetObjectFromPool(name), nullptr) << name;
        EXPECT_EQ(manager.FindPool(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                                 std::string("[PoolManager] No prefab named \"") + name + "\" was found in Resources!"))
            << log.Dump();
    }
    EXPECT_TRUE(Pooled(manager).empty());
}

TEST_F(Pools, OnlyHandedOutClonesAreTakenBackAndAStaleOneNeverPassesForANewObject) {
    PoolManager& manager = PoolManager::Instance();
    manager.CreatePool("CoverViewPhone", 2);
    auto cover = manager.GetObjectFromPool("CoverViewPhone");
    host::SceneObject& stranger = host::World::Current().CreateObject("Stranger");
    host::LogCapture log;
    manager.ReturnObjectToPool(&stranger);
    // This picks the clone that is not handed out. It belongs to a pool, but returning it is
    // refused like a stranger, since it is not in use.
    manager.ReturnObjectToPool(
        host::Ref<host::SceneObject>(Pooled(manager)[0] == cover.Get() ? Pooled(manager)[1] : Pooled(manager)[0]));
    manager.ReturnObjectToPool(cover);
    manager.ReturnObjectToPool(cover);
    // The stranger, the idle clone and the second return of the cover make three; the cover's
    // first return is silent.
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 3u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "[PoolManager] No pool contains the object: Stranger"));
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "[PoolManager] No pool contains the object: CoverViewPhone"));

    // A clone its user destroys keeps its slot; an object made afterwards is no clone of the pool.
    auto lost = manager.GetObjectFromPool("CoverViewPhone");
    host::Destroy(lost.Get());
    rt.Step();
    host::SceneObject& newcomer = host::World::Current().CreateObject("Newcomer");
    log.Clear();
    manager.ReturnObjectToPool(&newcomer);
    manager.ReturnObjectToPool(lost);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2u) << log.Dump();
    // The destroyed clone still takes up a used slot. Neither the new object nor the stale
    // reference can free it.
    EXPECT_EQ(manager.FindPool("CoverViewPhone")->CountUsedItems(), 1);

    // A pooled clone that something destroyed is skipped; the pool grows instead of handing it out.
    for (auto* pooled : Pooled(manager))
        host::Destroy(pooled);
    rt.Step();
    auto fresh = manager.GetObjectFromPool("CoverViewPhone");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    // The two dead clones keep their slots and the fresh one gets a third, so the count includes
    // objects that no longer exist.
    EXPECT_EQ(manager.FindPool("CoverViewPhone")->Count(), 3);
}

TEST_F(Pools, TheManagerIsFoundOrMadeOnceAndPrintsItsStatusAfterChanges) {
    // None in the scenes: made on an object of its own that survives scene loads.
    PoolManager& made = PoolManager::Instance();
    EXPECT_EQ(made.GetObject().Name(), "PoolManager");
    EXPECT_TRUE(made.GetObject().GetScene()->IsPersistent());
    EXPECT_EQ(&PoolManager::Instance(), &made);
    host::Destroy(&made.GetObject());
    rt.Step();

    // One in the scenes: that one, renamed.
    host::SceneObject& holder = host::World::Current().CreateObject("Pools");
    auto& placed = holder.AddComponent<PoolManager>();
    EXPECT_EQ(&PoolManager::Instance(), &placed);
    EXPECT_EQ(holder.Name(), "PoolManager");
    // The remembered manager has to be forgotten, or Instance() would return it without searching
    // and would not notice the second one.
    PoolManager::ResetInstance();

    // Two: both go, with an error, and a fresh one is made.
    host::SceneObject& second = host::World::Current().CreateObject("More pools");
    second.AddComponent<PoolManager>();
    host::LogCapture log;
    PoolManager& fresh = PoolManager::Instance();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Class PoolManager exists multiple times in violation of "
                                                    "singleton pattern. Destroying all copies"));
    // The objects holding the managers go as well, not just the components, and they count as dead
    // at once, before any step.
    EXPECT_FALSE(holder.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(fresh.GetObject().IsAlive());
    EXPECT_NE(&fresh, &placed);

    fresh.logStatus = true;
    fresh.CreatePool("CoverViewPhone", 1);
    // The log is cleared after the pool is created, so the one entry comes from the steps. Two
    // steps giving a single line show that the status is printed once per change, not in each
    // frame.
    log.Clear();
    rt.Step();
    rt.Step();
    EXPECT_EQ(log.Count(host::LogLevel::Info), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains("[PoolManager] Object Pool for Prefab: CoverViewPhone - In Use: 0 - Total 1"));
}

} // namespace
