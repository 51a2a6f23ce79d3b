/*
 * Turns the JSON text of an animator controller into a checked, constant object. The Fields
 * methods read the raw data; Parse then fills in defaults, rewrites the short forms (a state's
 * next, a layer's triggers) as ordinary transitions and resolves state and parameter names to
 * indices. The order counts: the short forms must be rewritten before indices are resolved, and
 * parameters added before conditions look them up. The first broken rule ends the parse with an
 * exception naming the controller, so a caller gets a complete controller or none.
 */
#include "animation/AnimatorController.hpp"

#include <cmath>
#include <set>
#include <stdexcept>

#include "hash/Hash128.hpp"
#include "registry/FieldVisitor.hpp"
#include "json/JsonReader.hpp"

namespace host {

void AnimatorController::Parameter::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("default", default_);
}

// The value of next is a short form that Parse turns into a transition. fullPathHash is not read
// but computed there.
void AnimatorController::State::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("speed", speed);
    v.Field("loop", loop);
    v.Field("next", next);
    v.Field("behaviours", behaviours);
    v.Field("loopEvent", loopEvent);
}

// parameterIndex is not read from the file; Parse derives it from the parameter name.
void AnimatorController::Condition::Fields(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

// An empty from means any state. fromState and toState are derived from the names in Parse.
void AnimatorController::Transition::Fields(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("conditions", conditions);
    v.Field("exitTime", exitTime);
    v.Field("duration", duration);
}

void AnimatorController::Trigger::Fields(FieldVisitor& v) {
    v.Field("trigger", trigger);
    v.Field("from", from);
    v.Field("to", to);
}

void AnimatorController::Layer::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("defaultState", defaultState);
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("triggers", triggers);
}

// Parse refuses empty and repeated state names, so the first match is the only one and an empty
// name gives -1.
int AnimatorController::Layer::StateIndex(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Joins layer and state with a dot, as in 'Base.Idle', hashes that and keeps the low 32 bits. The
// cast to uint32_t drops the upper half before the value becomes signed.
int32_t AnimatorController::FullPathHash(std::string_view layer, std::string_view state) {
    std::string path;
    path.reserve(layer.size() + 1 + state.size());
    path.append(layer).append(".").append(state);
    return static_cast<int32_t>(static_cast<uint32_t>(Hash128::Of(path).low));
}

namespace {
struct Document {
    std::vector<AnimatorController::Parameter> parameters;
    std::vector<AnimatorController::Layer> layers;
    void Fields(FieldVisitor& v) {
        v.Field("parameters", parameters);
        v.Field("layers", layers);
    }
};

// Equals and NotEqual are kept to Int, whose values are whole; a Float can only be tested as above
// or below its threshold.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    }
    return false;
}
} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string name, std::string_view text) {
    // Builds the exception without throwing it, so that each check shows its own throw.
    auto fail = [&](const std::string& why) {
        return std::runtime_error("The animator controller '" + name + "' could not be read: " + why + ".");
    };
    auto read = TryReadJson(text, json_limits::AnimatorController, name);
    if (!read)
        throw fail(read.detail);
    Json doc = std::move(*read.value);
    if (!doc.is_object())
        throw fail("it is not a JSON object");
    Document parsed;
    try {
        FieldVisitor visitor(true, doc, nullptr, name, FieldErrorPolicy::Refuse);
        parsed.Fields(visitor);
    } catch (const std::exception& e) {
        throw fail(e.what());
    }
    if (parsed.layers.empty() || parsed.layers.size() > MaxLayers)
        throw fail("it needs 1 to " + std::to_string(MaxLayers) + " layers");
    auto controller = std::make_shared<AnimatorController>();
    auto& parameters = controller->parameters_;
    parameters = std::move(parsed.parameters);
    // Lets triggers name parameters the file does not declare: the first use adds one, later uses
    // share it, in other layers too. It adds to the controller's own list, which ParameterIndex
    // searches further down.
    auto addParameter = [&](const std::string& p, AnimatorParameterType type) {
        for (auto& known : parameters)
            if (known.name == p) {
                if (known.type != type)
                    throw fail("the parameter '" + p + "' is used as two types");
                return;
            }
        parameters.push_back(Parameter{p, type, 0});
    };
    {
        std::set<std::string> names;
        for (auto& p : parameters) {
            if (p.name.empty() || !names.insert(p.name).second)
                throw fail("a parameter has no name or the name of another parameter");
            // The bound keeps an Int default below 2147483647, so that it still fits when
            // Animator::GetInteger converts it to int.
            if (!std::isfinite(p.default_) || std::fabs(p.default_) > 2e9f)
                throw fail("the parameter '" + p.name + "' has a default out of range");
        }
    }
    std::set<std::string> layerNames;
    for (auto& layer : parsed.layers) {
        if (layer.name.empty() || !layerNames.insert(layer.name).second)
            throw fail("a layer has no name or the name of another layer");
        if (layer.states.empty() || layer.states.size() > MaxStates)
            throw fail("the layer '" + layer.name + "' needs 1 to " + std::to_string(MaxStates) + " states");
        if (layer.triggers.size() > MaxTriggers)
            throw fail("the layer '" + layer.name + "' has more than " + std::to_string(MaxTriggers) + " triggers");
        if (layer.transitions.size() > MaxTransitions)
            throw fail("the layer '" + layer.name + "' has more than " + std::to_string(MaxTransitions) +
                       " transitions");
        std::set<std::string> stateNames;
        for (auto& state : layer.states) {
            if (state.name.empty() || !stateNames.insert(state.name).second)
                throw fail("a state of the layer '" + layer.name + "' has no name or the name of another state");
            // Animator::Step divides by the length, so zero must not get through.
            if (!std::isfinite(state.length) || state.length <= 0 || state.length > MaxLength)
                throw fail("the state '" + state.name + "' needs a length above 0 and at most 1000000 seconds");
            // With a speed below 0 time would run backwards, which the exit time and loop event
            // tests do not expect.
            if (!std::isfinite(state.speed) || state.speed < 0 || state.speed > MaxSpeed)
                throw fail("the state '" + state.name + "' needs a speed from 0 to 100");
            if (state.behaviours.size() > MaxBehaviours)
                throw fail("the state '" + state.name + "' has more than " + std::to_string(MaxBehaviours) +
                           " behaviours");
        }
        for (auto& state : layer.states)
            if (!state.next.empty()) {
                if (layer.StateIndex(state.next) < 0)
                    throw fail("the state '" + state.name + "' goes on to '" + state.next + "', which is not a state");
                // A state with next 'Idle' gets a transition to Idle without conditions at exit
                // time 1, the end of its first pass. It goes behind the transitions written in the
                // file, and Animator::Step takes the first that fits, so the written ones win.
                Transition t;
                t.from = state.name;
                t.to = state.next;
                t.exitTime = 1;
                layer.transitions.push_back(std::move(t));
            }
        // Filled in here so that Animator::Rebind finds a real state to start from.
        if (layer.defaultState.empty())
            layer.defaultState = layer.states.front().name;
        else if (layer.StateIndex(layer.defaultState) < 0)
            throw fail("the default state '" + layer.defaultState + "' is not a state");
        for (auto& old : layer.triggers) {
            if (old.trigger.empty())
                throw fail("a trigger of the layer '" + layer.name + "' has no name");
            if ((!old.from.empty() && layer.StateIndex(old.from) < 0) || layer.StateIndex(old.to) < 0)
                throw fail("the trigger '" + old.trigger + "' names a state that is not one");
            addParameter(old.trigger, AnimatorParameterType::Trigger);
            // Each trigger becomes a transition with a single If condition; its index of -1 only
            // holds the place until the loop below resolves it.
            Transition t;
            t.from = old.from;
            t.to = old.to;
            t.conditions.push_back(Condition{old.trigger, AnimatorConditionMode::If, 0, -1});
            layer.transitions.push_back(std::move(t));
        }
        // Covers written and rewritten transitions alike, so the list has to be complete by now.
        for (auto& t : layer.transitions) {
            const std::string what =
                "the transition from '" + (t.from.empty() ? "any state" : t.from) + "' to '" + t.to + "'";
            // Since -1 stands for any state, a misspelt from must be refused below, or the
            // transition could start from everywhere.
            t.fromState = t.from.empty() ? -1 : layer.StateIndex(t.from);
            t.toState = layer.StateIndex(t.to);
            if ((!t.from.empty() && t.fromState < 0) || t.toState < 0)
                throw fail(what + " names a state that is not one");
            if (t.conditions.size() > MaxConditions)
                throw fail(what + " has more than " + std::to_string(MaxConditions) + " conditions");
            // An empty condition list counts as met in Animator::Step, so without an exit time the
            // transition would be taken at the first chance.
            if (t.conditions.empty() && !t.HasExitTime())
                throw fail(what + " has neither a condition nor an exit time");
            if (t.HasExitTime() && (t.exitTime < 0 || t.exitTime > MaxLength))
                throw fail(what + " needs an exit time from 0 to 1000000");
            // An endless duration would leave the layer in a transition that never completes.
            if (!std::isfinite(t.duration) || t.duration < 0 || t.duration > MaxLength)
                throw fail(what + " needs a duration from 0 to 1000000 seconds");
            for (auto& c : t.conditions) {
                c.parameterIndex = controller->ParameterIndex(c.parameter);
                if (c.parameterIndex < 0)
                    throw fail(what + " tests '" + c.parameter + "', which is not a parameter");
                if (!ModeFits(c.mode, parameters[c.parameterIndex].type))
                    throw fail(what + " tests '" + c.parameter + "' in a way its type does not allow");
                if (!std::isfinite(c.threshold))
                    throw fail(what + " has a threshold that is not a number");
            }
        }
        // Their content now lives in the transitions, the one form Animator::Step looks at.
        layer.triggers.clear();
        for (auto& state : layer.states)
            state.fullPathHash = FullPathHash(layer.name, state.name);
    }
    // Checked last because the layers' triggers may have added parameters.
    if (parameters.size() > MaxParameters)
        throw fail("it has more than " + std::to_string(MaxParameters) + " parameters");
    // Moved only after the last check, since fail puts the name into its messages.
    controller->name_ = std::move(name);
    controller->layers_ = std::move(parsed.layers);
    return controller;
}

} // namespace host
