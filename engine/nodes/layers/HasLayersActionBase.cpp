/*
 * Runs a subclass's Apply on every set layer or on one random layer, and can undo it when the page
 * is left. Before each Apply, Mark records the layer's active flag if this node has not changed it
 * since the last undo; OnExitedPage uses those records to restore the layers and clears the marks.
 * The marks also steer the random mode towards layers that have not had a turn.
 */
#include "engine/nodes/layers/HasLayersActionBase.hpp"

#include "engine/pages/PageUtility.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Random.hpp"

namespace Wendle::Engine {

void HasLayersActionBase::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("elements", elements);
    v.Field("replayOnReEnter", replayOnReEnter);
    v.Field("playMode", playMode);
}

// Flags are matched to elements by index, so an entry moved within the list does not take its
// flags along.
void HasLayersActionBase::Size() {
    // The flags follow the elements, also when the list was changed after their first use.
    hasBeenTriggered.resize(elements.size(), false);
    firstSeenActive_.resize(elements.size(), false);
}

void HasLayersActionBase::Mark(size_t index) {
    Size();
    // Must run before Apply, and on a set element, since it reads the state to go back to. Later
    // marks keep the first record: a layer shown at first and toggled twice still reverts to
    // shown.
    if (!hasBeenTriggered[index])
        firstSeenActive_[index] = elements[index]->ActiveSelf();
    hasBeenTriggered[index] = true;
}

size_t HasLayersActionBase::SetCount() const {
    size_t count = 0;
    for (auto& element : elements)
        count += element.Get() != nullptr;
    return count;
}

std::string HasLayersActionBase::OnlyElementName() const {
    if (SetCount() != 1)
        return {};
    for (auto& element : elements)
        if (auto* object = element.Get())
            return object->Name();
    return {};
}

int64_t HasLayersActionBase::ChooseRandom() {
    Size();
    const size_t count = elements.size();
    if (count == 0)
        return -1;
    const size_t start = static_cast<size_t>(host::Random::Range(0, static_cast<int>(count)));
    // From the drawn index onwards, wrapping: the first set element not yet changed, else the first set one.
    int64_t anySet = -1;
    // With three entries, a draw of 2, entry 2 already changed and entry 0 empty, the walk notes
    // 2, skips 0 and returns 1. Were 1 changed as well, it would return the noted 2.
    for (size_t step = 0; step < count; ++step) {
        size_t i = (start + step) % count;
        if (!elements[i].Get())
            continue;
        if (!hasBeenTriggered[i])
            return static_cast<int64_t>(i);
        if (anySet < 0)
            anySet = static_cast<int64_t>(i);
    }
    return anySet;
}

void HasLayersActionBase::DoInternal() {
    Size();
    if (playMode == PlayMode::Random) {
        int64_t chosen = ChooseRandom();
        if (chosen < 0)
            return;
        Mark(static_cast<size_t>(chosen));
        Apply(*elements[static_cast<size_t>(chosen)]);
        return;
    }
    // The size is read again on each pass and Mark resizes the flags, so the loop copes with a
    // list that changes during Apply.
    for (size_t i = 0; i < elements.size(); ++i) {
        // An element may be destroyed by the change of an earlier one.
        if (auto* element = elements[i].Get()) {
            Mark(i);
            Apply(*element);
        }
    }
}

void HasLayersActionBase::RevertState(size_t index) {
    if (auto* element = elements[index].Get())
        element->SetActive(firstSeenActive_[index]);
}

void HasLayersActionBase::OnExitedPage() {
    if (!replayOnReEnter)
        return;
    Size();
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!hasBeenTriggered[i])
            continue;
        RevertState(i);
        // Clearing the mark makes the next visit record the state afresh, even if the element is
        // gone and nothing was reverted.
        hasBeenTriggered[i] = false;
    }
}

void HasLayersActionBase::OnValidate() {
    // Both messages are rewritten on each run, so a corrected list clears them. An empty list
    // gives no warning, as 0 < 0 is false.
    warningBoxMessage = SetCount() < elements.size() ? "Some layers are set to none" : "";
    std::string errors;
    for (auto& element : elements)
        if (auto* object = element.Get(); object && !PageUtility::AreObjectsOnSamePage(&GetObject(), object))
            errors += (errors.empty() ? "" : "\n") + object->Name() + " is not on this page!";
    errorBoxMessage = errors;
}

} // namespace Wendle::Engine
