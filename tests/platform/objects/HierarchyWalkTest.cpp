/*
 * Walks a small tree with host::WalkHierarchy and compares the names visited and the result. The
 * filter decides which objects are entered, and one it refuses is left out with its whole subtree.
 * The visitor can end the walk by returning false, and the walk then returns false itself.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "objects/HierarchyWalk.hpp"

using namespace hosttest;

namespace {

// Root -> (A -> (A1, A2), B -> (B1)), walked in each order, with a filter and with an early end.
TEST_F(HostTest, TheHierarchyWalkerVisitsASubtreeInTheOrderAsked) {
    auto& w = host::World::Current();
    auto& root = w.CreateObject("Root");
    auto& a = w.CreateObject("A", nullptr, &root);
    w.CreateObject("A1", nullptr, &a);
    w.CreateObject("A2", nullptr, &a);
    auto& b = w.CreateObject("B", nullptr, &root);
    w.CreateObject("B1", nullptr, &b);
    auto notA = [](const host::SceneObject& o) { return o.Name() != "A"; };
    auto stopAtA2 = [](const host::SceneObject& o) { return o.Name() != "A2"; };
    struct Case {
        const char* title;
        host::WalkOrder order;
        bool skipA;
        bool stop;
        const char* expected;
    };
    for (const Case& c : {Case{"parent first", host::WalkOrder::ParentFirst, false, false, "Root A A1 A2 B B1"},
                          Case{"children first", host::WalkOrder::ChildrenFirst, false, false, "A1 A2 A B1 B Root"},
                          Case{"parent first, A left out", host::WalkOrder::ParentFirst, true, false, "Root B B1"},
                          Case{"children first, A left out", host::WalkOrder::ChildrenFirst, true, false, "B1 B Root"},
                          Case{"parent first, ended at A2", host::WalkOrder::ParentFirst, false, true, "Root A A1 A2"},
                          Case{"children first, ended at A2", host::WalkOrder::ChildrenFirst, false, true, "A1 A2"}}) {
        std::vector<std::string> seen;
        auto visit = [&](host::SceneObject& o) {
            seen.push_back(o.Name());
            // The name is recorded before the answer is given, so A2 is the last one seen. With
            // children first the walk ends before it gets to A or Root, which leaves "A1 A2".
            return !c.stop || stopAtA2(o);
        };
        // The two filters have different types, so the choice is made between two calls and not
        // between two filter arguments.
        bool finished = c.skipA ? host::WalkHierarchy(root, c.order, notA, visit)
                                : host::WalkHierarchy(root, c.order, host::EveryObject{}, visit);
        EXPECT_EQ(Joined(seen), c.expected) << c.title;
        EXPECT_EQ(finished, !c.stop) << c.title;
    }
}

} // namespace
