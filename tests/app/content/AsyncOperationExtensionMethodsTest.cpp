// Awaiting a platform operation: at once when it is done, never with an error, and on abort.
#include <gtest/gtest.h>

#include "app/content/AsyncOperationExtensionMethods.hpp"
#include "runtime/Runtime.hpp"

using Orlind::App::Caching::AsyncOperationExtensionMethods;

// The first operation has failed before it is awaited, so its task must count as succeeded with no
// frame stepped. Each later operation is still pending after two frames, and its task succeeds
// inside the call that completes, aborts or fails it. A count of zero then shows that the awaiter
// has removed its handler from the operation.
TEST(AsyncOperationExtensionMethods, CompletesOnceTheOperationEndsWithoutAnErrorOfItsOwn) {
    host::Runtime rt;
    auto done = std::make_shared<host::AsyncOperation>();
    done->Fail("it failed");
    EXPECT_TRUE(AsyncOperationExtensionMethods::GetAwaiter(done).IsSucceeded());

    for (auto end : {+[](host::AsyncOperation& op) { op.Complete(); }, +[](host::AsyncOperation& op) { op.Abort(); },
                     +[](host::AsyncOperation& op) { op.Fail("no"); }}) {
        auto op = std::make_shared<host::AsyncOperation>();
        auto task = AsyncOperationExtensionMethods::GetAwaiter(op);
        rt.StepFrames(2);
        EXPECT_FALSE(task.IsDone());
        end(*op);
        EXPECT_TRUE(task.IsSucceeded());
        EXPECT_EQ(op->completed.Count(), 0u);
    }
    EXPECT_THROW(AsyncOperationExtensionMethods::GetAwaiter(nullptr), std::invalid_argument);
}
