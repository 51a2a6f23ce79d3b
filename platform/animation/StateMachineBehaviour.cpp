#include "animation/StateMachineBehaviour.hpp"

#include <map>

#include "log/Log.hpp"

namespace host {

namespace {
// Filled by the registrations before main and only read afterwards: a table of types, not run state.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Types() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> types;
    return types;
}
} // namespace

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

bool StateMachineBehaviour::Register(std::string typeName, Factory factory) {
    if (!Types().emplace(typeName, std::move(factory)).second) {
        Log::Error("The state behaviour type name '" + typeName + "' is registered twice; the second is refused.");
        return false;
    }
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : it->second();
}

} // namespace host
