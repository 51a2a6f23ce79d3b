/*
 * Counts the passes through this step and routes each one by comparing the new count with countTo.
 * Perform raises the count before it picks the branch, so the comparison includes the current
 * pass. The count is left out of Fields, and OnDisable sets it back to zero when resetWhenHidden
 * is on.
 */
#include "engine/nodes/logic/CountAction.hpp"

#include <limits>

#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void CountAction::Perform() {
    // The count stops at the largest int32_t, because one more increment would be signed overflow.
    if (count < std::numeric_limits<int32_t>::max())
        ++count;
    // With countTo 3 and no reset, passes 1 and 2 run under, pass 3 runs match, and pass 4 onward
    // runs over.
    const host::Ref<Action>& branch = count < countTo ? under : count == countTo ? match : over;
    ActionExtensions::Do(branch, this);
}

BookMetadata::EngineVersion CountAction::GetMinimumVersion() const {
    auto base = Action::GetMinimumVersion();
    // Keeping the count while hidden is what raises the requirement to at least 0.19.
    return resetWhenHidden ? base : BookMetadata::EngineVersion::Max(base, {0, 19});
}

std::string CountAction::ToString() const {
    // While a book is read (the node's scene is loaded) the text shows the progress.
    const host::Scene* scene = GetObject().GetScene();
    if (scene && scene->IsLoaded())
        return "Count to " + std::to_string(countTo) + " (" + std::to_string(count) + "/" + std::to_string(countTo) +
               ")";
    return "Count to " + std::to_string(countTo);
}

void CountAction::OnDisable() {
    Action::OnDisable();
    if (resetWhenHidden)
        count = 0;
}

void CountAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("countTo", countTo);
    v.Field("resetWhenHidden", resetWhenHidden);
    v.Field("under", under);
    v.Field("match", match);
    v.Field("over", over);
}

HOST_REGISTER_COMPONENT(CountAction, "Wendle.Engine.CountAction");

} // namespace Wendle::Engine
