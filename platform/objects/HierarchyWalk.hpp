#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

namespace host {

enum class WalkOrder {
    ParentFirst,   // an object, then the subtrees of its children in order
    ChildrenFirst, // the subtrees of its children in order, then the object
};

// Lets every object in.
struct EveryObject {
    template <class Node> bool operator()(const Node&) const { return true; }
};

// The one hierarchy walker: `top` and its descendants, depth first, children in their order.
// `enter(object)` filters: false leaves out the object and its whole subtree (`top` included).
// `visit(object)` may return false to end the walk; the walk then returns false.
// It keeps a list of its own, one entry per level, never the call stack, so any depth is safe. A visit must
// not change the children of objects that the walk has still to reach: collect first, then act.
template <class Node, class Enter, class Visit>
bool WalkHierarchy(Node& top, WalkOrder order, Enter&& enter, Visit&& visit) {
    auto call = [&visit](Node& node) -> bool {
        if constexpr (std::is_void_v<decltype(visit(node))>) {
            visit(node);
            return true;
        } else {
            return static_cast<bool>(visit(node));
        }
    };
    if (!enter(top))
        return true;
    if (order == WalkOrder::ParentFirst && !call(top))
        return false;
    struct Level {
        Node* node;
        size_t next;
    };
    std::vector<Level> levels{Level{&top, 0}};
    while (!levels.empty()) {
        Node* node = levels.back().node;
        const auto& children = node->Children();
        size_t next = levels.back().next;
        if (next < children.size()) {
            levels.back().next = next + 1;
            Node* child = children[next];
            if (!enter(*child))
                continue;
            if (order == WalkOrder::ParentFirst && !call(*child))
                return false;
            levels.push_back(Level{child, 0});
        } else {
            levels.pop_back();
            if (order == WalkOrder::ChildrenFirst && !call(*node))
                return false;
        }
    }
    return true;
}

} // namespace host
