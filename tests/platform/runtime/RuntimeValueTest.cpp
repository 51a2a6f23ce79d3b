#include <gtest/gtest.h>

#include "runtime/Runtime.hpp"
#include "store/RuntimeValue.hpp"

namespace {

// Static names, as the facilities declare them: the key of a value is its name's address.
host::RuntimeValue<int>& Counter() {
    static host::RuntimeValue<int> counter{7};
    return counter;
}
host::RuntimeValue<int>& Late() {
    static host::RuntimeValue<int> late{5};
    return late;
}
// Writes another value while it goes, after that value's own entry has gone.
struct WritesWhenGone {
    ~WritesWhenGone() { Late() = 9; }
};
host::RuntimeValue<WritesWhenGone>& Writer() {
    static host::RuntimeValue<WritesWhenGone> writer;
    return writer;
}

TEST(RuntimeValue, LivesAsLongAsItsRuntimeAndWhatIsSetWithoutOneGoesToTheNext) {
    Counter() = 1; // a fixture's setup, before its runtime
    {
        host::Runtime runtime;
        EXPECT_EQ(Counter(), 1);
        Counter() = 2;
        EXPECT_EQ(Counter(), 2);
    }
    EXPECT_EQ(Counter(), 7) << "set in the runtime that ended";
    {
        host::Runtime runtime;
        EXPECT_EQ(Counter(), 7);
        Counter() = 3;
    }
    host::Runtime runtime;
    EXPECT_EQ(Counter(), 7);
}

TEST(RuntimeValue, AValueMadeAgainWhileTheRuntimeEndsGoesWithIt) {
    {
        host::Runtime runtime;
        Writer().Value();
        EXPECT_EQ(Late(), 5); // made after the writer, so it goes before it
    }
    host::Runtime runtime;
    EXPECT_EQ(Late(), 5);
}

} // namespace
