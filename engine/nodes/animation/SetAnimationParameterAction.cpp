/*
 * Writes one animator parameter and, if asked to, waits for a state before it runs onEnd. For the
 * enter and exit modes OnEnable registers the node through link_, SetEndDetected raises
 * endDetected on a matching event, and WaitForEnd watches that flag. For OnAnimationEnd there is
 * no registration, and WaitForEnd polls the animator itself. OnDisable undoes the registration
 * before it hands over to the base class.
 */
#include "engine/nodes/animation/SetAnimationParameterAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SetAnimationParameterAction, "Wendle.Engine.SetAnimationParameterAction");

namespace {
using Mode = SetAnimationParameterAction::EndDetectionMode;
using Type = SetAnimationParameterAction::ParameterType;
} // namespace

void SetAnimationParameterAction::OnEnable() {
    // None waits for nothing and OnAnimationEnd polls, so neither needs events from the state.
    if (endDetectionMode != Mode::OnStateEnter && endDetectionMode != Mode::OnStateExit)
        return;
    auto* a = animator.Get();
    link_.Register(*this, a, targetState,
                   (a ? a->GetObject().Name() : std::string()) +
                       " has no StateChangeBehaviors. For SetAnimationParameterAction to work it needs a "
                       "StateChangeBehavior on the state \"" +
                       targetState + "\"",
                   Name() + " has no animator, so it cannot see the state \"" + targetState + "\".");
}

void SetAnimationParameterAction::OnDisable() {
    link_.Unregister(*this);
    Action::OnDisable();
}

void SetAnimationParameterAction::Perform() {
    host::Animator& a = *animator;
    // Just the name and value that belong to parameterType are used; whatever the other groups
    // hold is ignored.
    switch (parameterType) {
    case Type::Float:
        a.SetFloat(typeFloat, typeFloatValue);
        break;
    case Type::Int:
        a.SetInteger(typeInt, typeIntValue);
        break;
    case Type::Bool:
        a.SetBool(typeBool, typeBoolValue);
        break;
    case Type::Trigger:
        a.SetTrigger(typeTrigger);
        break;
    }
    // With no onEnd there is nothing to continue with, so no task is started even when a mode is
    // set.
    if (endDetectionMode != Mode::None && onEnd)
        StartTask(WaitForEnd());
}

void SetAnimationParameterAction::SetEndDetected(EndDetectionMode mode, const host::AnimatorStateInfo& stateInfo) {
    // With OnStateExit and the target "Open", leaving "Open" sets the flag; entering it, or
    // leaving "Closed", does not.
    if (mode == endDetectionMode && stateInfo.IsName(targetState))
        endDetected = true;
}

host::FrameTask SetAnimationParameterAction::WaitForEnd() {
    if (endDetectionMode == Mode::OnAnimationEnd) {
        auto ended = [this] {
            auto* a = animator.Get();
            if (!a)
                return false;
            auto info = a->GetCurrentAnimatorStateInfo(0);
            // The name is checked as well as the time, because right after the parameter is set
            // the layer may still show an earlier state that is itself past 1.
            return info.IsName(targetState) && info.normalizedTime >= 1;
        };
        while (!ended())
            co_await host::NextFrameWait{};
    } else {
        // The flag may already be set when the wait begins, and then the loop ends without waiting
        // a frame.
        while (!endDetected)
            co_await host::NextFrameWait{};
    }
    ActionExtensions::Do(onEnd, this);
    // Cleared after Do, so a match that arrives during that call is dropped too. Left set, it
    // would end the next wait at once.
    endDetected = false;
}

std::string SetAnimationParameterAction::ToString() const {
    // These three checks run before any parameter text is built, so the later lines can rely on an
    // animator with a controller and at least one parameter.
    if (!animator.Get())
        return "Does nothing until animator is set";
    if (!animator->HasController())
        return "Does nothing until animator has a controller";
    if (animator->Parameters().empty())
        return "Could not fetch any parameters";
    // The mode is passed as its number, for example 2 for OnStateExit, so the enum's values matter
    // here as well as its names.
    const std::string end = ContinuesText(static_cast<bool>(onEnd), static_cast<int>(endDetectionMode), targetState);
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    switch (parameterType) {
    case Type::Float:
        if (host::text::IsBlank(typeFloat))
            return "Does nothing until float is set";
        return "Sets float " + quoted(typeFloat) + " value = " + quoted(host::text::Float(typeFloatValue)) + end;
    case Type::Int:
        if (host::text::IsBlank(typeInt))
            return "Does nothing until integer is set";
        return "Sets on integer " + quoted(typeInt) + " value = " + quoted(std::to_string(typeIntValue)) + end;
    case Type::Bool:
        if (host::text::IsBlank(typeBool))
            return "Does nothing until bool is set";
        return "Sets bool " + quoted(typeBool) + " value = " + quoted(host::text::Bool(typeBoolValue)) + end;
    case Type::Trigger:
        if (host::text::IsBlank(typeTrigger))
            return "Does nothing until trigger is set";
        return "Sets trigger " + quoted(typeTrigger) + end;
    }
    // Reached when parameterType holds a value outside the four cases.
    return GetTitle();
}

void SetAnimationParameterAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("animator", animator);
    v.Field("targetState", targetState);
    v.Field("parameterType", parameterType);
    v.Field("endDetectionMode", endDetectionMode);
    // All the groups are visited whatever parameterType is, so changing the type does not lose the
    // settings of the others.
    v.Field("typeFloat", typeFloat);
    v.Field("typeFloatValue", typeFloatValue);
    v.Field("typeInt", typeInt);
    v.Field("typeIntValue", typeIntValue);
    v.Field("typeBool", typeBool);
    v.Field("typeBoolValue", typeBoolValue);
    v.Field("typeTrigger", typeTrigger);
    v.Field("onEnd", onEnd);
}

} // namespace Wendle::Engine
