#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Animator;
struct AnimatorStateInfo;

// A step attached to an animator state in its controller. Every animator makes its own instance of each
// behaviour of each state, named after the state followed by "(Clone)", and calls it when the state is
// entered and left, after the animator's update has settled.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    const std::string& Name() const { return name_; }

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    // Registers a behaviour type under the name controllers use; false, with an error, when it is taken.
    static bool Register(std::string typeName, Factory factory);
    // None for a name that is not registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);

private:
    friend class Animator;
    std::string name_;
};

// Registers behaviour type T under NAME; place it once, in T's source file.
#define HOST_REGISTER_STATE_BEHAVIOUR(T, NAME)                                                                         \
    static const bool HOST_CONCAT(host_registered_behaviour_, __COUNTER__) =                                           \
        ::host::StateMachineBehaviour::Register(NAME, [] { return std::make_unique<T>(); })

} // namespace host

#include "registry/ComponentRegistry.hpp" // HOST_CONCAT
