/*
 * Gives graph nodes their common behaviour: the entry event, the label test, the icon lookup and
 * the serialised fields.
 */
#include "engine/graph/RuntimeNode.hpp"

#include "registry/FieldVisitor.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

void RuntimeNode::CallOnInputReceived(RuntimeNode* sender) {
    if (OnInputReceived.HasSubscribers())
        OnInputReceived.Raise(sender);
}

bool RuntimeNode::HasLabel() const {
    return !host::text::IsBlank(label);
}

std::string RuntimeNode::GetIcon() const {
    std::string name = std::string(Info().category) + "-Icon";
    // While the callback is unset, no resource can be confirmed, so the default name is returned.
    if (iconResourceExists && iconResourceExists(name))
        return name;
    return "Default-Icon";
}

// Labels need engine 0.19: a node with a blank label asks only for 0.0.
BookMetadata::EngineVersion RuntimeNode::GetMinimumVersion() const {
    return HasLabel() ? BookMetadata::EngineVersion(0, 19) : BookMetadata::EngineVersion(0, 0);
}

void RuntimeNode::Fields(host::FieldVisitor& v) {
    v.Field("editorPosition", editorPosition);
    v.Field("infoBoxMessage", infoBoxMessage);
    v.Field("warningBoxMessage", warningBoxMessage);
    v.Field("errorBoxMessage", errorBoxMessage);
    v.Field("label", label);
}

} // namespace Wendle::Engine
