#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FieldVisitor;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// The state machine of an animator, read from a controller file (JSON):
//   {"parameters": [{"name": "Bloom", "type": "Trigger"}, {"name": "Wind", "type": "Float", "default": 0.5}],
//    "layers": [{"name": "Base Layer", "defaultState": "Bud",
//                "states": [{"name": "Bud", "length": 1, "loop": true},
//                           {"name": "Open", "length": 2, "speed": 1.5,
//                            "behaviours": ["Wendle.Engine.StateChangeBehavior"]}],
//                "transitions": [{"from": "Bud", "to": "Open", "duration": 0.25,
//                                 "conditions": [{"parameter": "Bloom", "mode": "If"}]},
//                                {"from": "Open", "to": "Bud", "exitTime": 1}]}]}
// A state plays `length` seconds of clip at `speed` (0 to 100); `loop` repeats the clip. A transition leads
// from the state `from`, or from any state when `from` is empty (never to the state it is in), once all its
// conditions hold and, with an `exitTime`, once the state's normalised time has reached it (for a looping
// state, each time a repetition passes it). A transition with a `duration` above 0 blends for that many
// seconds, and its source stays the current state until it completes. Transitions are tried in the order
// they are listed; the first that holds is taken.
// Files written before the state machine grew still read: a state's `next` is a transition at exit time 1,
// and a layer's `triggers` ({"trigger", "from", "to"}) are transitions on a trigger parameter of that name,
// tried after the listed transitions. The default state is the first one unless named.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        // The value on rebind: a float as such, an integer rounded toward zero, a bool or trigger set when not 0.
        float default_ = 0;
        void Fields(FieldVisitor& v);
    };
    struct State {
        std::string name;
        float length = 1;
        float speed = 1;
        bool loop = false;
        std::string next;
        // Registered state behaviour type names; each animator makes its own of each.
        std::vector<std::string> behaviours;
        // An animation event raised at the end of each pass through the clip (each repetition of a looping
        // state); empty: none.
        std::string loopEvent;
        int32_t fullPathHash = 0; // resolved when read
        void Fields(FieldVisitor& v);
    };
    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
        int parameterIndex = -1; // resolved when read
        void Fields(FieldVisitor& v);
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        // Not a number: no exit time.
        float exitTime = std::numeric_limits<float>::quiet_NaN();
        float duration = 0;
        int fromState = -1; // resolved when read; -1 is any state
        int toState = -1;
        bool HasExitTime() const { return exitTime == exitTime; }
        void Fields(FieldVisitor& v);
    };
    struct Trigger {
        std::string trigger;
        std::string from;
        std::string to;
        void Fields(FieldVisitor& v);
    };
    struct Layer {
        std::string name = "Base Layer";
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<Trigger> triggers; // read into transitions
        void Fields(FieldVisitor& v);

        // The index of the named state, or -1.
        int StateIndex(std::string_view state) const;
    };

    static constexpr size_t MaxLayers = 16;
    static constexpr size_t MaxStates = 256;
    static constexpr size_t MaxTriggers = 1024;
    static constexpr size_t MaxTransitions = 1024;
    static constexpr size_t MaxConditions = 16;
    static constexpr size_t MaxParameters = 256;
    static constexpr size_t MaxBehaviours = 16;
    static constexpr float MaxLength = 1e6f;
    static constexpr float MaxSpeed = 100;

    // Throws std::runtime_error naming the file when the text is not a valid controller.
    static std::shared_ptr<const AnimatorController> Parse(std::string name, std::string_view text);

    const std::string& Name() const { return name_; }
    const std::vector<Layer>& Layers() const { return layers_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    // The index of the named parameter, or -1.
    int ParameterIndex(std::string_view name) const;

    // The full-path hash of a state: a fixed hash of "<layer name>.<state name>".
    static int32_t FullPathHash(std::string_view layer, std::string_view state);

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

} // namespace host

#include "registry/EnumNames.hpp"
HOST_ENUM_NAMES(host::AnimatorParameterType, {host::AnimatorParameterType::Float, "Float"},
                {host::AnimatorParameterType::Int, "Int"}, {host::AnimatorParameterType::Bool, "Bool"},
                {host::AnimatorParameterType::Trigger, "Trigger"});
HOST_ENUM_NAMES(host::AnimatorConditionMode, {host::AnimatorConditionMode::If, "If"},
                {host::AnimatorConditionMode::IfNot, "IfNot"}, {host::AnimatorConditionMode::Greater, "Greater"},
                {host::AnimatorConditionMode::Less, "Less"}, {host::AnimatorConditionMode::Equals, "Equals"},
                {host::AnimatorConditionMode::NotEqual, "NotEqual"});
