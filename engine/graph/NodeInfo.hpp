#pragma once
#include <string>
#include <vector>

namespace Wendle::Engine {

// Authoring data of a node class: its title and group in the editor, and whether it hides the default
// label field. The running book never reads it.
struct NodeInfo {
    const char* title = "";
    const char* category = "";
    bool suppressDefaultLabel = false;
};

// Authoring annotations of serialised fields, kept as data for the editor.
struct FieldAnnotation {
    enum class Kind {
        LabelRef,
        VariableRef,
        DeriveConstantTypeFromVariable,
        AnimatorState,
        AnimationParameterRef,
        ShowIf
    };
    enum class DisablingType { ReadOnly = 2, DontShow = 3 };
    // Animator parameter types, numbered as the editor numbers them.
    enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

    std::string field;
    Kind kind;
    std::string nameOfOtherField; // NameOfVariableField, NameOfAnimatorField or comparedPropertyName
    bool showManagerButton = false;
    ParameterType parameterType = ParameterType::Float;
    std::string comparedValue;
    DisablingType disablingType = DisablingType::DontShow;
};

// Declares a node class's authoring data inside its class body.
#define WENDLE_NODE_INFO(TITLE, CATEGORY, SUPPRESS_DEFAULT_LABEL)                                                      \
    static const ::Wendle::Engine::NodeInfo& StaticInfo() {                                                            \
        static const ::Wendle::Engine::NodeInfo info{TITLE, CATEGORY, SUPPRESS_DEFAULT_LABEL};                         \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::Wendle::Engine::NodeInfo& Info() const override {                                                          \
        return StaticInfo();                                                                                           \
    }

} // namespace Wendle::Engine
