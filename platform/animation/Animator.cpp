/*
 * Runs the state machine of a controller for one component. Each layer keeps its current state, a
 * possible timed transition and the latest request from Play, while the parameter values are
 * shared by all layers. Load fetches the controller and Rebind sizes layers_ and values_ to match
 * it. Play and the setters only store what was asked; Step, reached through Advance or
 * TakeUpRequests, acts on it. State changes and loop events are collected while Step walks the
 * layers and handed out after the last one.
 */
#include "animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "animation/AnimationAssets.hpp"
#include "animation/AnimationPhase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Animator, "Host.Animator");

namespace {
// Normalised times within this of a whole repetition count as reaching it, so that a state of 0.5 s played
// in steps of 1/60 s ends after exactly 30 of them.
constexpr double Tolerance = 1e-6;

// Tells whether this step brought a state to its exit time. Without looping the answer stays true
// from then on, so a condition met later can still fire. A looping state answers once per pass:
// with exitTime 0.75, a step from 1.7 to 1.8 gives floor(1.05) = 1 against floor(0.95) = 0 and
// counts, the next to 1.9 does not.
bool Reached(double before, double now, double exitTime, bool loop) {
    if (now < exitTime - Tolerance)
        return false;
    if (!loop || before < exitTime - Tolerance)
        return true;
    // A looping state passes its exit time once per repetition.
    return std::floor(now - exitTime + Tolerance) > std::floor(before - exitTime + Tolerance);
}

const std::vector<AnimatorController::Parameter>& NoParameters() {
    static const std::vector<AnimatorController::Parameter> none;
    return none;
}
} // namespace

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    // A newly read path only marks the animator as not loaded; the next Load fetches the
    // controller.
    if (v.Reading())
        loaded_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    loaded_ = true;
    MakeBehaviours();
    Rebind();
}

void Animator::Load() {
    if (loaded_)
        return;
    // Set before the attempt, so that a controller which fails to load is not tried and logged
    // again at each enable.
    loaded_ = true;
    controller_.reset();
    if (controller.IsSet()) {
        try {
            controller_ = AnimationAssets::LoadController(controller.path);
        } catch (const std::exception& e) {
            Log::Error("Animator on '" + GetObject().Name() + "': " + e.what());
        }
    }
    MakeBehaviours();
    Rebind();
}

void Animator::MakeBehaviours() {
    behaviours_.clear();
    behaviourStates_.clear();
    if (!controller_)
        return;
    const auto& layers = controller_->Layers();
    for (size_t l = 0; l < layers.size(); ++l)
        for (size_t s = 0; s < layers[l].states.size(); ++s)
            for (auto& type : layers[l].states[s].behaviours) {
                std::shared_ptr<StateMachineBehaviour> made = StateMachineBehaviour::Create(type);
                if (!made) {
                    Log::Warning("Animator on '" + GetObject().Name() + "': the state '" + layers[l].states[s].name +
                                 "' names the behaviour type '" + type + "', which is not known.");
                    continue;
                }
                made->name_ = layers[l].states[s].name + "(Clone)";
                behaviours_.push_back(Behaviour{static_cast<int>(l), static_cast<int>(s), std::move(made)});
                // Packs both indices into the key that Note looks up: layer 1, state 2 becomes
                // 4294967298.
                behaviourStates_.insert(static_cast<int64_t>(l) << 32 | static_cast<int64_t>(s));
            }
}

void Animator::Awake() {
    Load();
}

// Keeps values_ index for index with the controller's parameters, which Find and
// Condition::parameterIndex rely on. A new LayerState has entering set, so the default state's
// enter is reported by the next Step and not from here. Without a controller both lists stay empty
// and no layer number is valid.
void Animator::Rebind() {
    layers_.clear();
    values_.clear();
    changes_.clear();
    if (!controller_)
        return;
    for (auto& layer : controller_->Layers()) {
        LayerState ls;
        ls.state = std::max(0, layer.StateIndex(layer.defaultState));
        layers_.push_back(ls);
    }
    for (auto& p : controller_->Parameters()) {
        switch (p.type) {
        case AnimatorParameterType::Float:
            values_.push_back(p.default_);
            break;
        case AnimatorParameterType::Int:
            values_.push_back(std::trunc(p.default_));
            break;
        default:
            values_.push_back(p.default_ != 0 ? 1 : 0);
        }
    }
}

void Animator::OnEnable() {
    Load();
    Rebind();
    AnimationPhase::Add(*this);
}

void Animator::OnDisable() {
    askedBetweenFrames_ = false;
    AnimationPhase::Remove(*this);
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

const std::vector<AnimatorController::Parameter>& Animator::Parameters() const {
    return controller_ ? controller_->Parameters() : NoParameters();
}

// Registers the animator once for the next take-up; the flag holds off repeats until
// TakeUpRequests or OnDisable clears it. Inside a frame the stored request is enough.
void Animator::Asked() {
    if (!askedBetweenFrames_ && Runtime::Exists() && !Runtime::Current().InFrame() && IsActiveAndEnabled()) {
        askedBetweenFrames_ = true;
        AnimationPhase::AskedBetweenFrames(*this);
    }
}

int Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer >= LayerCount() || layer < -1) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no layer " + std::to_string(layer) + ".");
        return -1;
    }
    int index = -1;
    // With -1 the layers are searched from 0 up until one has the state; otherwise only the given
    // layer is tried.
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? LayerCount() : layer + 1) && index < 0; ++l)
        if ((index = controller_->Layers()[l].StateIndex(stateName)) >= 0)
            layer = l;
    if (index < 0) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no state '" + stateName + "'.");
        return -1;
    }
    // One request is kept per layer, so a second Play before the next step replaces the first. NaN
    // counts as no offset.
    layers_[layer].pending = index;
    layers_[layer].pendingTime = std::isnan(normalizedTime) ? KeepTime : normalizedTime;
    Asked();
    return layer;
}

int Animator::Find(const std::string& name, AnimatorParameterType type) const {
    if (!controller_)
        return -1;
    int index = controller_->ParameterIndex(name);
    // A name that exists under another type is refused too, so SetBool cannot write to a Float.
    if (index < 0 || controller_->Parameters()[index].type != type) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no " + EnumToString(type) + " parameter '" + name +
                     "'.");
        return -1;
    }
    return index;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Find(name, AnimatorParameterType::Float); i >= 0 && std::isfinite(value)) {
        values_[i] = value;
        Asked();
    }
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Find(name, AnimatorParameterType::Int); i >= 0) {
        values_[i] = value;
        Asked();
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Find(name, AnimatorParameterType::Bool); i >= 0) {
        values_[i] = value ? 1 : 0;
        Asked();
    }
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Find(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[i] = 1;
        Asked();
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Find(name, AnimatorParameterType::Trigger); i >= 0)
        values_[i] = 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Find(name, AnimatorParameterType::Float);
    return i < 0 ? 0 : static_cast<float>(values_[i]);
}

int Animator::GetInteger(const std::string& name) const {
    int i = Find(name, AnimatorParameterType::Int);
    return i < 0 ? 0 : static_cast<int>(values_[i]);
}

bool Animator::GetBool(const std::string& name) const {
    int i = Find(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0;
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    const auto& s = controller_->Layers()[layer].states[state];
    // Within the tolerance of a whole repetition, the whole number.
    double whole = std::round(time);
    if (std::fabs(time - whole) < Tolerance)
        time = whole;
    return {s.name, s.fullPathHash, s.length, s.speed, s.loop, static_cast<float>(time)};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer))
        return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].next >= 0;
}

// Equals and NotEqual cut the threshold to a whole number, the others do not: with an Int and 2.5,
// Equals holds at 2 while Greater first holds at 3.
bool Animator::Holds(const AnimatorController::Condition& c) const {
    double value = values_[c.parameterIndex];
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return value != 0;
    case AnimatorConditionMode::IfNot:
        return value == 0;
    case AnimatorConditionMode::Greater:
        return value > c.threshold;
    case AnimatorConditionMode::Less:
        return value < c.threshold;
    case AnimatorConditionMode::Equals:
        return value == std::trunc(c.threshold);
    case AnimatorConditionMode::NotEqual:
        return value != std::trunc(c.threshold);
    }
    return false;
}

// Copies the state's info now, because the layer may have moved on by the time Dispatch runs.
void Animator::Note(int layer, int state, bool enter, double time) {
    // Only states with behaviours have anyone to tell.
    if (behaviourStates_.count(static_cast<int64_t>(layer) << 32 | state))
        changes_.push_back(Change{layer, state, enter, Info(layer, state, time)});
}

void Animator::Enter(int layer, int state, double time) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.time = time;
    Note(layer, state, true, time);
}

void Animator::Advance(float delta) {
    Step(delta, false);
}

void Animator::TakeUpRequests() {
    askedBetweenFrames_ = false;
    Step(0, true);
}

// Treats each layer in a fixed order: the enter still due, a request from Play, the skipped step
// after a take-up, time, then transitions. With takeUp no time passes. The layer loop calls no
// behaviour or handler, so none of them can rebind the layers while ls refers to one.
void Animator::Step(float delta, bool takeUp) {
    if (!controller_)
        return;
    const auto& layers = controller_->Layers();
    for (int i = 0; i < LayerCount(); ++i) {
        const auto& layer = layers[i];
        LayerState& ls = layers_[i];
        // Comes before the request below, so a Play right after Rebind still reports the default
        // state's enter and exit ahead of the target's enter.
        if (ls.entering) {
            ls.entering = false;
            Note(i, ls.state, true, ls.time);
        }
        if (ls.pending >= 0) {
            const int target = ls.pending;
            const float offset = ls.pendingTime;
            ls.pending = -1;
            // The current state played again without a time offset plays on as if not asked.
            if (offset != KeepTime || target != ls.state || ls.next >= 0) {
                // Set only in a take-up: the Advance that follows skips this layer once, so the
                // state keeps its start time through that frame.
                ls.settled = takeUp;
                // Both sides of a timed transition have been entered, so both get an exit, the
                // destination first.
                if (ls.next >= 0) {
                    Note(i, ls.next, false, ls.nextTime);
                    ls.next = -1;
                }
                Note(i, ls.state, false, ls.time);
                Enter(i, target,
                      offset == KeepTime ? 0.0 : std::clamp<double>(offset, 0, AnimatorController::MaxLength));
                continue;
            }
        }
        if (ls.settled) {
            ls.settled = takeUp;
            continue;
        }
        const auto& current = layer.states[ls.state];
        const double before = ls.time;
        if (!takeUp) {
            // Time is counted in passes: 1/60 s at speed 1 in a state of 0.5 s adds 1/30.
            ls.time += static_cast<double>(delta) * current.speed / current.length;
            // A looping state going from 0.9 to 2.1 ends two passes and queues its event twice.
            // Passes that end during a timed transition queue none.
            if (!current.loopEvent.empty() && ls.next < 0) {
                // Passes completed in this step; a huge step counts a bounded number of them.
                const double ended = current.loop ? std::floor(ls.time + Tolerance) - std::floor(before + Tolerance)
                                                  : (before < 1 - Tolerance && ls.time >= 1 - Tolerance ? 1 : 0);
                for (int k = 0; k < std::min(ended, 1000.0); ++k)
                    loopEvents_.push_back(current.loopEvent);
            }
            if (ls.next >= 0) {
                const auto& next = layer.states[ls.next];
                ls.nextTime += static_cast<double>(delta) * next.speed / next.length;
                ls.transitionTime += delta;
                if (ls.transitionTime >= ls.transitionDuration - Tolerance) {
                    // The destination has been running since the transition began, so it becomes
                    // current with the time it has reached and gets no second enter.
                    Note(i, ls.state, false, ls.time);
                    ls.state = ls.next;
                    ls.time = ls.nextTime;
                    ls.next = -1;
                }
                continue;
            }
        } else if (ls.next >= 0) {
            continue;
        }
        // One transition a step, so that a ring of states can never spin within a frame.
        for (auto& t : layer.transitions) {
            // A negative fromState stands for any state; such a transition is passed over when its
            // target is already playing. One with a named source may lead back to itself.
            if (t.fromState >= 0 ? t.fromState != ls.state : t.toState == ls.state)
                continue;
            if (t.HasExitTime() && !Reached(before, ls.time, t.exitTime, current.loop))
                continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); }))
                continue;
            // Triggers are used up only when the transition is certain to be taken. The values are
            // shared, so later layers no longer see them set in this step.
            for (auto& c : t.conditions)
                if (controller_->Parameters()[c.parameterIndex].type == AnimatorParameterType::Trigger)
                    values_[c.parameterIndex] = 0;
            // A timed transition reports the destination's enter now and the source's exit on
            // completion; without a duration the exit comes first.
            if (t.duration > 0) {
                ls.next = t.toState;
                ls.nextTime = 0;
                ls.transitionTime = 0;
                ls.transitionDuration = t.duration;
                Note(i, t.toState, true, 0);
            } else {
                Note(i, ls.state, false, ls.time);
                Enter(i, t.toState, 0);
            }
            ls.settled = takeUp;
            break;
        }
    }
    if (!changes_.empty())
        Dispatch();
    if (!loopEvents_.empty()) {
        // Moved out first, so that a handler leading to new events does not change the list being
        // walked.
        auto events = std::move(loopEvents_);
        loopEvents_.clear();
        Ref<Animator> self(this);
        for (auto& name : events) {
            if (!self)
                return;
            animationEvent.Raise(name);
        }
    }
}

void Animator::Dispatch() {
    auto changes = std::move(changes_);
    changes_.clear();
    Ref<Animator> self(this);
    const auto* playing = controller_.get();
    for (auto& change : changes) {
        // A behaviour that gave the animator another controller ends the steps of the old one.
        if (!self || controller_.get() != playing)
            return;
        // These shared copies keep the behaviours alive if one of them calls SetController, which
        // clears behaviours_. The rest of this change's behaviours are still told.
        std::vector<std::shared_ptr<StateMachineBehaviour>> called;
        for (auto& b : behaviours_)
            if (b.layer == change.layer && b.state == change.state)
                called.push_back(b.behaviour);
        for (auto& behaviour : called) {
            if (!self)
                return;
            World::Guard(*this, change.enter ? "state enter" : "state exit", [&] {
                if (change.enter)
                    behaviour->OnStateEnter(*this, change.info, change.layer);
                else
                    behaviour->OnStateExit(*this, change.info, change.layer);
            });
        }
    }
}

} // namespace host
