// The template pool behind the recycling scroll view: growth by either rule, returns, and missing templates.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ui/pooling/PoolTemplate.hpp"
#include "app/ui/scrolling/PoolObject.hpp"
#include "app/ui/scrolling/ResourceManager.hpp"
#include "app/ui/scrolling/RondelScrollPrefabSource.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace Orlind::App::Scrolling;
using Orlind::App::Pooling::TemplateResources;

namespace {

// The runtime is a member, so it exists before SetUp builds a scene in it and until after the test
// body has ended.
class TemplatePool : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateResources::SetFolder(std::string(ORLIND_SOURCE_DIR) + "/tests/fixtures/templates");
        host::SceneBuilder builder("Main");
        builder.Build();
    }
    // The 0 means that no pool is made on demand, so InitPool has to come first. The clones are
    // held as Refs and are active when handed out.
    static std::vector<host::Ref<host::SceneObject>> Take(int n, const std::string& name = "RondelTestCell") {
        std::vector<host::Ref<host::SceneObject>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(ResourceManager::Instance().GetObjectFromPool(name, true, 0));
        return out;
    }

    host::Runtime rt;
};

TEST_F(TemplatePool, GrowsByOneOrByTheNumberInUse) {
    struct Case {
        PoolInflationType type;
        int initial, taken, created;
    };
    // Doubling adds as many clones as are in use when the pool runs dry. From 2, the third take
    // adds 2 to make 4 and the fifth adds 4 to make 8. From 0, three takes grow the pool to 1, 2
    // and then 4.
    const Case cases[] = {
        {PoolInflationType::INCREMENT, 2, 2, 2}, {PoolInflationType::INCREMENT, 2, 5, 5},
        {PoolInflationType::DOUBLE, 2, 3, 4},    {PoolInflationType::DOUBLE, 2, 5, 8},
        {PoolInflationType::DOUBLE, 0, 1, 1}, // nothing in use yet: it still grows, by one
        {PoolInflationType::DOUBLE, 0, 3, 4},    {PoolInflationType::INCREMENT, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == PoolInflationType::DOUBLE ? "DOUBLE " : "INCREMENT ") << c.initial
                                        << " then " << c.taken);
        // InitPool leaves an existing pool of the same name alone, so without this the later cases
        // would run on the first case's pool.
        ResourceManager::Instance().DestroyPools();
        ResourceManager::Instance().InitPool("RondelTestCell", c.initial, c.type);
        auto taken = Take(c.taken);
        // Counts different clones, since handing the same one out twice would still fill `taken`
        // to the right length.
        std::set<host::SceneObject*> distinct;
        for (auto& clone : taken) {
            ASSERT_TRUE(clone);
            EXPECT_TRUE(clone->ActiveSelf());
            EXPECT_FALSE(clone->GetComponent<PoolObject>()->isPooled);
            distinct.insert(clone.Get());
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(c.taken));
        const Pool* pool = ResourceManager::Instance().FindPool("RondelTestCell");
        EXPECT_EQ(pool->CreatedCount(), c.created);
        EXPECT_EQ(pool->ObjectsInUse(), c.taken);
    }
}

TEST_F(TemplatePool, ReturnedClonesWaitInactiveUnderThePoolAndComeBackFirst) {
    auto& manager = ResourceManager::Instance();
    EXPECT_EQ(manager.GetObject().Name(), "ResourceManager");
    manager.InitPool("RondelTestCell", 2, PoolInflationType::INCREMENT);
    manager.InitPool("RondelTestCell", 9, PoolInflationType::DOUBLE); // exists: nothing changes
    const Pool* pool = manager.FindPool("RondelTestCell");
    ASSERT_EQ(pool->RootObj()->Name(), "RondelTestCellPool");
    EXPECT_EQ(pool->RootObj()->Parent(), &manager.GetObject());
    EXPECT_EQ(pool->AvailableCount(), 2);
    EXPECT_EQ(pool->InflationType(), PoolInflationType::INCREMENT);

    auto clone = Take(1)[0];
    // The new name shows that a return restores the template's name and does not merely keep it.
    clone->SetName("Cell 7");
    manager.ReturnObjectToPool(clone.Get());
    EXPECT_FALSE(clone->ActiveSelf());
    EXPECT_EQ(clone->Name(), "RondelTestCell");
    EXPECT_EQ(clone->Parent(), pool->RootObj());
    EXPECT_TRUE(clone->GetComponent<PoolObject>()->isPooled);
    EXPECT_EQ(pool->ObjectsInUse(), 0);

    // A second return is warned about: the clone is still handed out once only.
    host::LogCapture log;
    manager.ReturnObjectToPool(clone.Get());
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
    EXPECT_EQ(pool->ObjectsInUse(), 0);
    // The pool holds two clones. Had the second return queued this one again, both takes would
    // give the same object.
    auto again = Take(2);
    EXPECT_EQ(again[0].Get(), clone.Get());
    EXPECT_NE(again[1].Get(), clone.Get());

    // An object that is no clone stays where it is.
    auto& stranger = host::World::Current().CreateObject("Stranger");
    manager.ReturnObjectToPool(&stranger);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Stranger is not a pooled object"));
    EXPECT_EQ(stranger.Parent(), nullptr);

    // A pool made on demand; its clone stays inactive when asked.
    auto inactive = manager.GetObjectFromPool("RondelTestPage", false, 3);
    ASSERT_TRUE(inactive);
    EXPECT_FALSE(inactive->ActiveSelf());
    EXPECT_EQ(manager.FindPool("RondelTestPage")->CreatedCount(), 3);
    EXPECT_FALSE(manager.GetObjectFromPool("Unpooled", true, 0));

    manager.DestroyPools();
    EXPECT_EQ(manager.FindPool("RondelTestCell"), nullptr);
}

TEST_F(TemplatePool, AMissingTemplateIsAnErrorAndGivesNoCell) {
    host::LogCapture log;
    ResourceManager::Instance().InitPool("NoSuchCell", 3, PoolInflationType::DOUBLE);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "[ResourceManager] Invalide prefab name for pooling :NoSuchCell"));
    EXPECT_EQ(ResourceManager::Instance().FindPool("NoSuchCell"), nullptr);
    EXPECT_FALSE(ResourceManager::Instance().GetObjectFromPool("NoSuchCell", true, 2));
    // The path leads back into the template folder to a file that exists, yet it is refused as a
    // template name.
    EXPECT_FALSE(ResourceManager::Instance().GetObjectFromPool("../templates/RondelTestCell", true, 2));

    RondelScrollPrefabSource source;
    source.prefabName = "NoSuchCell";
    // The source passes the empty result on, so a caller has to check for a missing cell.
    EXPECT_FALSE(source.GetObject());
}

TEST_F(TemplatePool, ThePrefabSourceMakesADoublingPoolOfItsSize) {
    RondelScrollPrefabSource source;
    source.prefabName = "RondelTestCell";
    source.poolSize = 3;
    // The first request creates the pool, with `poolSize` as its initial count. One of the three
    // clones covers it, so the created count stays at 3 and no doubling happens.
    auto first = source.GetObject();
    ASSERT_TRUE(first);
    EXPECT_TRUE(source.inited);
    const Pool* pool = ResourceManager::Instance().FindPool("RondelTestCell");
    EXPECT_EQ(pool->InflationType(), PoolInflationType::DOUBLE);
    EXPECT_EQ(pool->CreatedCount(), 3);
    source.ReturnObject(*first);
    EXPECT_EQ(pool->ObjectsInUse(), 0);
    EXPECT_FALSE(first->ActiveSelf());
}

} // namespace
