#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FieldVisitor;

// The states of an animator, read from a controller file (JSON):
//   {"layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1},
//                           {"name": "Hop", "length": 0.5, "next": "Idle"}],
//                "triggers": [{"trigger": "Hop", "from": "Idle", "to": "Hop"}]}]}
// A state lasts `length` seconds (greater than 0) and then enters `next`; without `next` it plays on. A
// trigger enters `to` from the state `from`, or from any state when `from` is empty. The default state is
// the first one unless named. Names of layers, states and triggers are not empty and unique where they
// are looked up.
class AnimatorController {
public:
    struct State {
        std::string name;
        float length = 1;
        std::string next;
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
        std::vector<Trigger> triggers;
        void Fields(FieldVisitor& v);

        // The index of the named state, or -1.
        int StateIndex(std::string_view state) const;
    };

    static constexpr size_t MaxLayers = 16;
    static constexpr size_t MaxStates = 256;
    static constexpr size_t MaxTriggers = 1024;
    static constexpr float MaxLength = 1e6f;

    // Throws std::runtime_error naming the file when the text is not a valid controller.
    static std::shared_ptr<const AnimatorController> Parse(std::string name, std::string_view text);

    const std::string& Name() const { return name_; }
    const std::vector<Layer>& Layers() const { return layers_; }

    // The full-path hash of a state: a fixed hash of "<layer name>.<state name>".
    static int32_t FullPathHash(std::string_view layer, std::string_view state);

private:
    std::string name_;
    std::vector<Layer> layers_;
};

} // namespace host
