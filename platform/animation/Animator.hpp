#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/AnimatorController.hpp"
#include "animation/StateMachineBehaviour.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// A state of one layer, as the animator's last update left it.
struct AnimatorStateInfo {
    std::string name;
    int32_t fullPathHash = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    // Elapsed time times speed over length: past 1 once the clip has played through (a looping state counts
    // its repetitions in the whole part).
    float normalizedTime = 0;
    bool IsName(const std::string& state) const { return !name.empty() && name == state; }
};

// Plays the state machine of its controller (`controller`, a controller file of the title) in the frame's
// animation step while it is enabled. Play and parameter changes take effect at the next update: within a
// frame, in its animation step; asked between frames, at the start of the next frame, so that a frame task
// started with the request sees the new state after a one-frame wait. Enabling it, like Rebind, starts every
// layer again at its default state with the parameters' defaults. A controller that cannot be loaded is
// logged once and leaves the animator without states.
class Animator : public Component {
public:
    AssetRef controller;
    // A state's loop event, by name, raised in the animation step in which a pass through its clip ends.
    Event<std::string> animationEvent;

    void Fields(FieldVisitor& v) override;

    // The default time offset: a state that is already current plays on, another starts at its beginning.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();
    // Enters the named state at the next update on `layer`, or (-1) on the first layer that has it; returns
    // that layer, or -1 with a warning when no layer has the state.
    int Play(const std::string& stateName, int layer = -1, float normalizedTime = KeepTime);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    // A trigger stays set until a transition it allows is taken, or until it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasController() const { return controller_ != nullptr; }
    // The controller's parameters (none without a controller).
    const std::vector<AnimatorController::Parameter>& Parameters() const;

    // The current state of a layer; during a timed transition, still its source.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of a timed transition in progress (empty otherwise).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int LayerCount() const;

    // Every layer back at its default state, parameters at their defaults, no request pending.
    void Rebind();

    // The state behaviours of this animator of type T, in layer and state order; an animator not yet
    // created (its object inactive) loads its controller for them.
    template <class T> std::vector<std::shared_ptr<T>> GetBehaviours() {
        Load();
        std::vector<std::shared_ptr<T>> found;
        for (auto& b : behaviours_)
            if (auto typed = std::dynamic_pointer_cast<T>(b.behaviour))
                found.push_back(std::move(typed));
        return found;
    }

    // Uses this controller instead of the field's (tests and code-built objects).
    void SetController(std::shared_ptr<const AnimatorController> c);
    // One animation step of `delta` seconds (the frame's animation phase calls it).
    void Advance(float delta);
    // Takes up what was asked between frames (the start of a frame calls it).
    void TakeUpRequests();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = 0;
        double time = 0;
        int pending = -1; // a state asked for by Play
        float pendingTime = KeepTime;
        bool entering = true; // the current state's enter step is still due
        bool settled = false; // entered at the start of this frame: no time passes in its animation step
        int next = -1;        // the destination of a timed transition
        double nextTime = 0;
        double transitionTime = 0;
        float transitionDuration = 0;
    };
    struct Behaviour {
        int layer;
        int state;
        std::shared_ptr<StateMachineBehaviour> behaviour;
    };
    struct Change {
        int layer;
        int state;
        bool enter;
        AnimatorStateInfo info;
    };
    void Load();
    void MakeBehaviours();
    void Step(float delta, bool takeUp);
    void Enter(int layer, int state, double time);
    void Note(int layer, int state, bool enter, double time);
    void Dispatch();
    AnimatorStateInfo Info(int layer, int state, double time) const;
    // The parameter of that name and type, or -1 with a warning.
    int Find(const std::string& name, AnimatorParameterType type) const;
    bool Holds(const AnimatorController::Condition& c) const;
    void Asked();

    std::shared_ptr<const AnimatorController> controller_;
    bool loaded_ = false;
    bool askedBetweenFrames_ = false;
    std::vector<LayerState> layers_;
    std::vector<double> values_;
    std::vector<Behaviour> behaviours_;
    std::vector<Change> changes_;
    std::vector<std::string> loopEvents_; // raised after the step's state changes
    std::set<int64_t> behaviourStates_;   // (layer << 32 | state) of the states with behaviours
};

} // namespace host
