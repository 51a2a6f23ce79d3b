/*
 * Compares the session's language with the node's own at each perform, so a later language change
 * is seen. With "english" selected, a node holding "English" runs no.
 */
#include "engine/nodes/bookflow/IsLanguageSelectedAction.hpp"

#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void IsLanguageSelectedAction::Perform() {
    Branch(BookSession::selectedLanguage == language);
}

void IsLanguageSelectedAction::Fields(host::FieldVisitor& v) {
    ConditionAction::Fields(v);
    v.Field("language", language);
}

HOST_REGISTER_COMPONENT(IsLanguageSelectedAction, "Wendle.Engine.IsLanguageSelectedAction");

} // namespace Wendle::Engine
