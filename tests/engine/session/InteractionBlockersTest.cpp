/*
 * Checks the list that decides whether the reader may interact: objects register a pointer to
 * themselves, and a single refusal blocks interaction. Registrations aren't merged, so each one
 * needs its own unregistering. A component destroyed while registered has to drop out by itself.
 */
#include <gtest/gtest.h>

#include "engine/session/InteractionBlockers.hpp"
#include "objects/Component.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"

using namespace Wendle::Engine;

namespace {

// Gives a fixed answer and counts how often it was asked, which shows whether the check stops
// early.
struct Blocker : IBlockInteraction {
    explicit Blocker(bool allowed) : allowed(allowed) {}
    bool InterractionAllowed() const override {
        ++asked;
        return allowed;
    }
    bool allowed;
    // Mutable because the question is a const method.
    mutable int asked = 0;
};

// A component that blocks and never unregisters itself.
class BlockingComponent : public host::Component, public IBlockInteraction {
public:
    bool InterractionAllowed() const override { return false; }
};

class InteractionBlockersTest : public ::testing::Test {
protected:
    host::Runtime runtime;
};

} // namespace

TEST_F(InteractionBlockersTest, AnyRefusingBlockerBlocksAndEveryBlockerIsAsked) {
    EXPECT_FALSE(InteractionBlockers::IsInteractionBlocked());
    Blocker refusing(false), allowing(true);
    InteractionBlockers::RegisterAsInteractionBlocker(&refusing);
    InteractionBlockers::RegisterAsInteractionBlocker(&allowing);
    EXPECT_TRUE(InteractionBlockers::IsInteractionBlocked());
    EXPECT_EQ(allowing.asked, 1); // no early stop after the refusing one

    InteractionBlockers::UnregisterAsInteractionBlocker(&refusing);
    EXPECT_FALSE(InteractionBlockers::IsInteractionBlocked());
}

// Registering twice leaves two entries. The first removal takes the count from 2 to 1 and
// interaction stays blocked; the second frees it.
TEST_F(InteractionBlockersTest, UnregisteringRemovesOnlyTheFirstRegistration) {
    Blocker refusing(false);
    InteractionBlockers::RegisterAsInteractionBlocker(&refusing);
    InteractionBlockers::RegisterAsInteractionBlocker(&refusing);
    InteractionBlockers::UnregisterAsInteractionBlocker(&refusing);
    EXPECT_EQ(InteractionBlockers::InteractionBlockersList().size(), 1u);
    EXPECT_TRUE(InteractionBlockers::IsInteractionBlocked());
    InteractionBlockers::UnregisterAsInteractionBlocker(&refusing);
    InteractionBlockers::UnregisterAsInteractionBlocker(&refusing); // not registered: nothing
    EXPECT_FALSE(InteractionBlockers::IsInteractionBlocked());
}

TEST_F(InteractionBlockersTest, ADestroyedComponentThatStayedRegisteredIsNotAsked) {
    host::Runtime& rt = runtime;
    auto& object = rt.GetWorld().CreateObject("Menu");
    auto& blocker = object.AddComponent<BlockingComponent>();
    InteractionBlockers::RegisterAsInteractionBlocker(&blocker);
    EXPECT_TRUE(InteractionBlockers::IsInteractionBlocked());
    host::Destroy(&object);
    // The step gives the destruction time to finish. The list still held the component's address,
    // so asking it now would reach a dead object.
    rt.Step();
    EXPECT_FALSE(InteractionBlockers::IsInteractionBlocked());
    EXPECT_TRUE(InteractionBlockers::InteractionBlockersList().empty());
}
