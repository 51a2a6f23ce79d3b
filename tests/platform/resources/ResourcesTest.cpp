// Releasing unused assets is an operation that completes on the next frame, and every call is counted.
#include <gtest/gtest.h>

#include "resources/Resources.hpp"
#include "runtime/Runtime.hpp"

namespace {

TEST(Resources, ReleasingUnusedAssetsCompletesOnTheNextFrameAndIsCounted) {
    host::Runtime rt;
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 0u);
    auto first = host::Resources::UnloadUnusedAssets();
    auto awaited = host::ToTask(host::Resources::UnloadUnusedAssets());
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(awaited.IsDone());
    rt.Step();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Failed());
    rt.Step();
    EXPECT_TRUE(awaited.IsSucceeded());
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 2u);
}

} // namespace
