/*
 * Goes to the page called sceneName by way of BookPageManagers, which chooses the manager.
 * Description and validation come from PageNameText, shared with the animated node, but no check
 * for a running turn is made here.
 */
#include "engine/nodes/bookflow/GoToSceneAction.hpp"

#include "engine/nodes/bookflow/PageNameText.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void GoToSceneAction::Perform() {
    managers_.FindOnce();
    managers_.GoToPage(sceneName);
}

std::string GoToSceneAction::ToString() const {
    return PageNameText::GoToPage(sceneName);
}

void GoToSceneAction::OnValidate() {
    PageNameText::Validate(*this, sceneName);
}

void GoToSceneAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("sceneName", sceneName);
}

HOST_REGISTER_COMPONENT(GoToSceneAction, "Wendle.Engine.GoToSceneAction");

} // namespace Wendle::Engine
