/*
 * Stops audio through AudioManager, either everywhere or only for the play nodes on this node's
 * own object. Perform picks the branch from global, and a label narrows either one. The play nodes
 * are gathered at the first local stop and kept, so nodes added to the object after that are not
 * seen.
 */
#include "engine/nodes/audio/StopAudioAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(StopAudioAction, "Wendle.Engine.StopAudioAction");

void StopAudioAction::Awake() {
    Action::Awake();
    // A non-empty old reference overwrites label; an empty one leaves label untouched.
    if (!oldLabelReference.empty()) {
        label = std::move(oldLabelReference);
        // A moved-from string holds an unspecified value, so it is emptied explicitly.
        oldLabelReference.clear();
    }
}

std::vector<host::Ref<PlayAudioActionBaseBase>> StopAudioAction::PlayNodes() {
    // The flag, not an empty list, marks the search as done, so an object without play nodes is
    // searched only once.
    if (!collected_) {
        collected_ = true;
        for (auto* node : GetObject().GetComponents<PlayAudioActionBaseBase>())
            playNodes_.emplace_back(node);
    }
    return playNodes_;
}

void StopAudioAction::Perform() {
    // A label of spaces is no label, in both branches.
    if (global) {
        if (HasLabel())
            AudioManager::StopByLabelGlobal(label, fadeOutTime, skipOnEnd);
        else
            AudioManager::Stop(nullptr, fadeOutTime, true, skipOnEnd);
        return;
    }
    for (auto& ref : PlayNodes())
        if (auto* node = ref.Get(); node && (!HasLabel() || node->label == label))
            AudioManager::Stop(node, fadeOutTime, false, skipOnEnd);
    // Without a label the object itself is stopped too, after its nodes.
    if (!HasLabel())
        AudioManager::Stop(&GetObject(), fadeOutTime, false, skipOnEnd);
}

std::string StopAudioAction::ToString() const {
    if (!HasLabel())
        return "Stops audio started by this element";
    return "Stops audio started by label \"" + label + "\"";
}

void StopAudioAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("fadeOutTime", fadeOutTime);
    v.Field("global", global);
    v.Field("skipOnEnd", skipOnEnd);
    v.Field("oldLabelReference", oldLabelReference);
}

} // namespace Wendle::Engine
