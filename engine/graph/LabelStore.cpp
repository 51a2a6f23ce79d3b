/*
 * Keeps an ordered list of distinct labels beside a list of removed ones that stops TryAddLabel
 * from bringing them back. TryRemoveLabel sets this block and SubmitNewlabel lifts it. Both lists
 * are optional and are created when first written to.
 */
#include "engine/graph/LabelStore.hpp"

#include <algorithm>

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {
namespace {
bool Contains(const std::optional<std::vector<std::string>>& list, const std::string& s) {
    return list && std::find(list->begin(), list->end(), s) != list->end();
}
} // namespace

std::string LabelStore::GetLabel(int i) const {
    if (!labels || i < 0 || i >= static_cast<int>(labels->size()))
        return "";
    return (*labels)[static_cast<size_t>(i)];
}

bool LabelStore::ContainsLabel(const std::string& label) const {
    return Contains(labels, label);
}

void LabelStore::TryAddLabel(const std::string& label) {
    if (Contains(removedLabels, label) || Contains(labels, label))
        return;
    if (!labels)
        labels.emplace();
    labels->push_back(label);
}

// After "a" was removed, TryAddLabel("a") does nothing, while this call unblocks it and appends it
// at the end.
void LabelStore::SubmitNewlabel(const std::string& label) {
    if (removedLabels)
        std::erase(*removedLabels, label);
    if (!labels)
        labels.emplace();
    if (!Contains(labels, label))
        labels->push_back(label);
}

void LabelStore::TryRemoveLabel(const std::string& label) {
    if (!labels)
        return;
    std::erase(*labels, label);
    if (!removedLabels)
        removedLabels.emplace();
    // Remembered even if the label was not in the list, so a later TryAddLabel is refused.
    if (!Contains(removedLabels, label))
        removedLabels->push_back(label);
}

void LabelStore::Fields(host::FieldVisitor& v) {
    // Only the labels are stored; the removed ones are not.
    v.Field("labels", labels);
}

HOST_REGISTER_COMPONENT(LabelStore, "Wendle.Engine.LabelStore");

} // namespace Wendle::Engine
